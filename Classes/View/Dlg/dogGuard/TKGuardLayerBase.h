/*
 * Declares the layout base of the guard dog dialog. It has fields filled by name while the layout
 * loads, getters the derived dialog uses to fill them, and two pure handlers the derived dialog
 * must implement. Package nodes live in arrays of kPackages, indexed 0 to 3 from the layout's
 * suffixes 1 to 4.
 */
#pragma once
// The layout bindings of the guard dog's purchase dialog: the dog's holder,
// the purchase part with four package buttons and their hour and cost
// labels, the texts, the remaining time, and the two button handlers.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKGuardLayerBase : public TKPopup {
 public:
  // Sizes the three package arrays. It also bounds the suffixes accepted at binding and the
  // derived dialog's loops.
  static constexpr int kPackages = 4;

  ~TKGuardLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  virtual void onBuyClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onClosedClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  engine2d::CCLayer* getDogLayer() const { return donkeyLayer; }
  engine2d::CCLayer* getCostLayer() const { return m_costLayer; }
  // The index is not checked here; callers pass 0 to kPackages - 1.
  engine2d::extension::CCControlButton* getBuyButton(int i) const { return m_btn[i]; }
  engine2d::CCLabelTTF* getTimeLabel(int i) const { return m_timeLabel[i]; }
  engine2d::CCLabelTTF* getCostLabel(int i) const { return m_costLabel[i]; }
  engine2d::CCLabelTTF* getContentLabel() const { return m_contentLabel; }
  engine2d::CCLabelTTF* getHintLabel() const { return m_hintLabel; }
  engine2d::CCLabelTTF* getRemainTimeLabel() const { return m_remainTime; }

 protected:
  // Holds the dog model that the derived dialog adds.
  engine2d::CCLayer* donkeyLayer = nullptr;
  engine2d::CCLayer* m_costLayer = nullptr;
  engine2d::extension::CCControlButton* closedBtn = nullptr;
  // Value-initialized to nullptr, so the destructor's release skips unbound slots.
  engine2d::extension::CCControlButton* m_btn[kPackages] = {};
  engine2d::CCLabelTTF* m_contentLabel = nullptr;
  engine2d::CCLabelTTF* m_costLabel[kPackages] = {};
  engine2d::CCLabelTTF* m_hintLabel = nullptr;
  engine2d::CCLabelTTF* m_timeLabel[kPackages] = {};
  engine2d::CCLabelTTF* m_remainTime = nullptr;
};

}  // namespace TillKeep

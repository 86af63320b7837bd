/*
 * Holds the eight nodes the layout binds and read-only getters for seven of them. Each node member
 * stays nullptr until the layout loader assigns it. The show-button handler is pure virtual, so
 * only a subclass such as TKNewCircusItem can be created.
 */
#pragma once
// The layout-bound base of a circus hub entry ("TKNewCircusItem.ccbi").

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKNewCircusItemBase : public TKCellBase {
 public:
  ~TKNewCircusItemBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  // Pure virtual, so every concrete entry must decide what its button opens.
  virtual void onShowBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::CCSprite* getItemSprite() const { return m_itemSp; }
  engine2d::CCLabelTTF* getButtonLabel() const { return m_btnLb; }
  engine2d::CCLabelTTF* getDescriptionLabel() const { return m_disLb; }
  engine2d::CCLabelTTF* getTitleLabel() const { return m_title; }
  engine2d::CCLabelTTF* getUnlockLabel() const { return m_unlockLb; }
  engine2d::extension::CCControlButton* getShowButton() const { return m_showBtn; }
  engine2d::CCLayer* getUnlockLayer() const { return m_unlockLayer; }

 protected:
  // These field names are repeated as strings in onAssignCCBMemberVariable; renaming one means
  // changing that string and the layout.
  engine2d::CCSprite* m_itemSp = nullptr;
  engine2d::CCSprite* m_unlockSp = nullptr;
  engine2d::CCLabelTTF* m_btnLb = nullptr;
  engine2d::CCLabelTTF* m_disLb = nullptr;
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_unlockLb = nullptr;
  engine2d::extension::CCControlButton* m_showBtn = nullptr;
  engine2d::CCLayer* m_unlockLayer = nullptr;
};

}  // namespace TillKeep

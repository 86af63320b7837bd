/*
 * Declares the abstract popup base the gift package dialog derives from. It binds nodes and
 * handlers from the layout and exposes three of the bound nodes through getters. The buy, close
 * and collect handlers are left for the subclass to supply.
 */
#pragma once
// The layout bindings of the gift package offer ("RechargePkg.ccbi"): the
// close button, the discount badge and its label, the countdown label, and
// the three handlers (buy, close, collect).

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

// Abstract: it cannot be made until the three handlers are overridden.
class TKRechargePkgBase : public TKPopup {
 public:
  ~TKRechargePkgBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  // Pure virtual, so the selectors resolved in the .cpp land on the subclass's code.
  virtual void onBuyClick1(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onRewardClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  // Each getter returns nullptr until the layout has been loaded; m_discountTipSp has no getter.
  engine2d::extension::CCControlButton* getCloseBtn() const { return closeBtn; }
  engine2d::CCLabelTTF* getDisTipLb() const { return m_disTipLb; }
  engine2d::CCLabelTTF* getLeftTimeLb() const { return m_leftTimeLb; }

 protected:
  // These stay nullptr until the loader binds them; the destructor releases whichever were set.
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCSprite* m_discountTipSp = nullptr;
  engine2d::CCLabelTTF* m_disTipLb = nullptr;
  engine2d::CCLabelTTF* m_leftTimeLb = nullptr;
};

}  // namespace TillKeep

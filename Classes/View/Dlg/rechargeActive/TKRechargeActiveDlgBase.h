/*
 * Declares an abstract popup that owns four retained widget pointers filled by the layout. It
 * leaves both button handlers to a subclass, which also supplies the texts.
 */
#pragma once
// The layout bindings of the first-recharge dialog
// ("RechargeActiveDlg.ccbi"): the title, description and time-left labels,
// the recharge button, and the close and recharge handlers.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKRechargeActiveDlgBase : public TKPopup {
 public:
  ~TKRechargeActiveDlgBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  // A concrete dialog must override both, because the resolver returns pointers to these members.
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onRechargeClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // Each getter returns null until the layout binds its node.
  engine2d::CCLabelTTF* getTitleLabel() const { return rechargeTitleLb; }
  engine2d::CCLabelTTF* getInfoLabel() const { return rechargeInfoLb; }
  engine2d::CCLabelTTF* getEndTimeLabel() const { return endTimeLb; }
  engine2d::extension::CCControlButton* getRechargeButton() const { return rechargeBtn; }

 protected:
  // Protected so that the subclass can set texts directly. Each stays null until bound and is
  // released in the destructor.
  engine2d::CCLabelTTF* rechargeTitleLb = nullptr;
  engine2d::CCLabelTTF* rechargeInfoLb = nullptr;
  engine2d::CCLabelTTF* endTimeLb = nullptr;
  engine2d::extension::CCControlButton* rechargeBtn = nullptr;
};

}  // namespace TillKeep

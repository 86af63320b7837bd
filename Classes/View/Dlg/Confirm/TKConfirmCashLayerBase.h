#pragma once
// The layout bindings of the question asked before cash is spent: the
// question, the OK and cancel buttons with their texts, and the check box
// (with its tick) that switches the question off.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmCashLayerBase : public TKPopup {
 public:
  ~TKConfirmCashLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  virtual void onCancelClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCheckBoxClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onOkClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  engine2d::CCLabelTTF* getInfoLabel() const { return infoTF; }
  engine2d::CCSprite* getTick() const { return checkedSp; }

 protected:
  engine2d::CCLabelTTF* canelTF = nullptr;
  engine2d::CCLabelTTF* checkTF = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLabelTTF* okTF = nullptr;
  engine2d::extension::CCControlButton* cancelBtn = nullptr;
  engine2d::extension::CCControlButton* checkBox = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  engine2d::CCSprite* checkedSp = nullptr;
};

}  // namespace TillKeep

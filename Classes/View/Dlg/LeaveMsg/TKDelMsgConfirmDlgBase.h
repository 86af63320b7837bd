/*
 * Declares an abstract popup base whose seven protected node members start null and are filled
 * when the layout is read. A derived class must define the close, OK and forbid handlers, because
 * the control lookup hands the layout pointers to these pure virtuals. Its getters expose the
 * bound nodes and return null for any name the layout does not contain.
 */
#pragma once
// The binding of the delete-confirm dialog's layout "delMsgConfirm.ccbi":
// its members (retained while bound) and its three button callbacks.

#include "View/Dlg/TKPopup.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

// Abstract: it cannot be created until all three handlers are defined.
class TKDelMsgConfirmDlgBase : public TKPopup {
 public:
  ~TKDelMsgConfirmDlgBase() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // This is bound to the layout name "onCloseClick".
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int event) = 0;
  // This is bound to "onOkClick"; the derived class uses it to delete the message.
  virtual void onOkClick(engine2d::CCObject* sender, unsigned int event) = 0;
  // This is bound to "onforbidClick"; the derived class uses it to toggle the mark.
  virtual void onforbidClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::CCLabelTTF* getTitleTxt() const { return titleTxt; }
  engine2d::CCLabelTTF* getDelConfirmLb() const { return delConfirmLb; }
  engine2d::CCLabelTTF* getTipInfoLb() const { return tipInfoLb; }
  engine2d::extension::CCControlButton* getCloseBtn() const { return closeBtn; }
  engine2d::extension::CCControlButton* getForbidBtn() const { return forbidBtn; }
  engine2d::extension::CCControlButton* getOkbtn() const { return okbtn; }
  engine2d::CCSprite* getOKSprite() const { return oKSprite; }

 protected:
  engine2d::CCLabelTTF* titleTxt = nullptr;
  engine2d::CCLabelTTF* delConfirmLb = nullptr;
  engine2d::CCLabelTTF* tipInfoLb = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  // The button whose tap toggles oKSprite.
  engine2d::extension::CCControlButton* forbidBtn = nullptr;
  // Disabled while a delete is being sent and enabled again on activation.
  engine2d::extension::CCControlButton* okbtn = nullptr;
  // Its visibility stands for the do-not-ask choice.
  engine2d::CCSprite* oKSprite = nullptr;
};

}  // namespace TillKeep

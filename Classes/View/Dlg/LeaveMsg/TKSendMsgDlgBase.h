/*
 * Subclasses implement the three button handlers, and the control selectors resolved in the .cpp
 * reach them through the virtual call. The bound nodes are read through the protected fields or
 * the getters. A field stays null when the layout has no node with its exact name, so every user
 * checks before use; the destructor releases whatever was bound.
 */
#pragma once
// The binding of the send-message dialog's layout "sendMsg.ccbi": its
// members (retained while bound) and its three button callbacks.

#include "View/Dlg/TKPopup.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKSendMsgDlgBase : public TKPopup {
 public:
  ~TKSendMsgDlgBase() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  // Pure, so the dialog that derives from this base decides what each button does.
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onOkBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onforbidClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::CCLabelTTF* getTitleTxt() const { return titleTxt; }
  engine2d::CCLabelTTF* getTipInfoLb() const { return tipInfoLb; }
  engine2d::extension::CCControlButton* getCheckBoxBtn() const { return m_checkBoxBtn; }
  engine2d::extension::CCControlButton* getClickBtn() const { return m_clickBtn; }
  engine2d::extension::CCControlButton* getOkBtn() const { return okBtn; }
  engine2d::CCSprite* getOKSprite() const { return oKSprite; }
  engine2d::CCLayer* getInfoBgSp() const { return m_infoBgSp; }
  engine2d::CCLabelTTF* getMaxCharLb() const { return m_maxCharLb; }

 protected:
  engine2d::CCLabelTTF* titleTxt = nullptr;
  engine2d::CCLabelTTF* tipInfoLb = nullptr;
  // TKSendMsgDlg hides this button and disables m_clickBtn on the player's own board.
  engine2d::extension::CCControlButton* m_checkBoxBtn = nullptr;
  engine2d::extension::CCControlButton* m_clickBtn = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  // Its visibility is the private flag that TKSendMsgDlg toggles and reads when sending.
  engine2d::CCSprite* oKSprite = nullptr;
  // The white field; TKSendMsgDlg centres its edit box in it, using its content size.
  engine2d::CCLayer* m_infoBgSp = nullptr;
  // The remaining-character counter that TKSendMsgDlg writes, red at 0 or below.
  engine2d::CCLabelTTF* m_maxCharLb = nullptr;
};

}  // namespace TillKeep

/*
 * Shows a singleton confirm popup for deleting one message, whose id the message cell sets through
 * setMsgId before showing it. onActive resets the do-not-ask mark to hidden and re-enables OK. The
 * forbid button toggles that mark. OK deletes through TKMsgManager, stores the mark as the
 * do-not-ask setting when it is shown, closes the popup and reopens the settings board on tab 3.
 */
#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlg.h"

#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/Setting/TKSettingLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

TKDelMsgConfirmDlg* s_dialog = nullptr;

// Looks up a localized string by key.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

}  // namespace

TKDelMsgConfirmDlg* TKDelMsgConfirmDlg::shared() {
  if (s_dialog == nullptr) {
    s_dialog = new TKDelMsgConfirmDlg();
    // init runs only when the object is created, not on each call to shared().
    s_dialog->init();
  }
  return s_dialog;
}

void TKDelMsgConfirmDlg::purgePopup() {
  // Clears the singleton only when this is it, but releases unconditionally.
  if (s_dialog == this) s_dialog = nullptr;
  release();
}

TKDelMsgConfirmDlg::TKDelMsgConfirmDlg() {
  setCCBFileName("delMsgConfirm.ccbi");
  setPopupTag(2480);
  setClassName("TKDelMsgConfirmDlg");
}

void TKDelMsgConfirmDlg::initialize() {
  if (titleTxt) UIUtil::fitlabelForHeight(titleTxt, text("delete"));
  if (delConfirmLb) UIUtil::fitlabelForHeight(delConfirmLb, text("delConfirmTip"));
  if (tipInfoLb) UIUtil::fitlabelForHeight(tipInfoLb, text("FBbindforbid"));
  if (okbtn) okbtn->setTitleForState(CCString::create(text("delete")), CCControlStateNormal);
}

void TKDelMsgConfirmDlg::onActive() {
  // Each showing starts with the mark hidden and OK enabled.
  if (oKSprite) oKSprite->setVisible(false);
  if (okbtn) okbtn->setEnabled(true);
}

void TKDelMsgConfirmDlg::onforbidClick(CCObject*, unsigned int) {
  // The mark's visibility is the do-not-ask choice that onOkClick reads.
  if (oKSprite) oKSprite->setVisible(!oKSprite->isVisible());
}

void TKDelMsgConfirmDlg::onOkClick(CCObject*, unsigned int) {
  // Disabling OK first stops a second tap from sending a second delete. With no id set, OK stays
  // disabled until the next onActive.
  if (okbtn) okbtn->setEnabled(false);
  if (m_msgId == -1) return;
  TKMsgManager::shared()->delMsg(m_msgId);
  // The do-not-ask setting is stored only after a confirmed delete, never when the popup is
  // closed.
  if (oKSprite != nullptr && oKSprite->isVisible()) TKStaticData::shared()->setDelMsgNotShow(true);
  close();
  if (TKSettingLayer* board = TKSettingLayer::shared()) {
    // Reopens the settings board at tab 3 once the delete request has gone out.
    TKPopupManager::shared()->showPopup(board->setTabIndex(3), false, nullptr, nullptr, true);
  }
}

void TKDelMsgConfirmDlg::onCloseClick(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep

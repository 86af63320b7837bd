/*
 * Runs the send-message dialog as one lazily created instance: shared() builds and initialises it
 * once, and purgePopup() drops it. initialize() rebuilds the edit box inside the white field each
 * time the layout is bound. onActive() resets the text, the private mark and the counter, and
 * hides the private option on the player's own board. Typing updates the counter, and OK hands the
 * text to the message manager and closes the dialog.
 */
#include "View/Dlg/LeaveMsg/TKSendMsgDlg.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The instance handed out by shared(); purgePopup() clears it only when it still points at the
// dialog being purged.
TKSendMsgDlg* s_dialog = nullptr;

const ccColor3B kCounterColour = {111, 80, 29};

// Looks up the raw localized text for a key.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Shows the localized text as a black floating message at the origin.
void floating(const char* key) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3, ccc3(0, 0, 0), 32);
}

}  // namespace

TKSendMsgDlg* TKSendMsgDlg::shared() {
  if (s_dialog == nullptr) {
    s_dialog = new TKSendMsgDlg();
    s_dialog->init();
  }
  return s_dialog;
}

// The pointer is reset only if it is this dialog, so purging a stale dialog cannot clear a newer
// one. Then this dialog's own reference is dropped.
void TKSendMsgDlg::purgePopup() {
  if (s_dialog == this) s_dialog = nullptr;
  release();
}

TKSendMsgDlg::TKSendMsgDlg() {
  setCCBFileName("sendMsg.ccbi");
  setPopupTag(2481);
  setClassName("TKSendMsgDlg");
}

// m_editBox was retained in initialize(), so it is released here.
TKSendMsgDlg::~TKSendMsgDlg() { CC_SAFE_RELEASE(m_editBox); }

TKSendMsgDlg* TKSendMsgDlg::setGameUid(int id) {
  m_gameUid = id;
  return this;
}

void TKSendMsgDlg::initialize() {
  if (titleTxt) UIUtil::fitlabelForHeight(titleTxt, text("givemsg"));
  if (tipInfoLb) UIUtil::fitlabelForHeight(tipInfoLb, text("privateSend"));
  if (okBtn) okBtn->setTitleForState(CCString::create(text("freegift_send")), CCControlStateNormal);

  // initialize() can run again. The old box is detached and released before a new one is made, so
  // the field never holds two boxes.
  if (m_editBox != nullptr) {
    m_editBox->removeFromParent();
    CC_SAFE_RELEASE_NULL(m_editBox);
  }
  // Without the field there is nowhere to put the box, so m_editBox stays null. Every later use
  // checks for that.
  if (m_infoBgSp == nullptr) return;
  CCScale9Sprite* background = CCScale9Sprite::create("empty.png");
  m_editBox = CCEditBox::create(CCSize(530, 300), background);
  if (m_editBox == nullptr) return;
  m_editBox->retain();
  m_editBox->setFontName("CCBackBeatRegular.ttf");
  m_editBox->setFontSize(30);
  m_editBox->setFontColor(ccc3(92, 64, 23));
  // The box itself refuses input past kMaxChars (80), so the counter normally stops at 0.
  m_editBox->setMaxLength(kMaxChars);
  m_editBox->setReturnType(kKeyboardReturnTypeDone);
  m_editBox->setDelegate(this);
  // Centred in the white field (the layer is the field's size).
  const CCSize field = m_infoBgSp->getContentSize();
  m_editBox->setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_editBox->setPosition(CCPoint(field.width / 2, field.height / 2));
  m_infoBgSp->addChild(m_editBox);
}

void TKSendMsgDlg::onActive() {
  if (okBtn) okBtn->setEnabled(true);
  if (oKSprite) oKSprite->setVisible(false);
  if (m_editBox) m_editBox->setText("");
  // Starts at the full 80, matching the empty text set just above.
  showLeft(kMaxChars);
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKGameController* controller = TKGameController::shared();
  // The board is the player's own only when not visiting a friend and the target uid is the active
  // player's. For example, writing to uid 123 as player 456, or any write while visiting, keeps
  // the private option. A null controller or player counts as not own.
  const bool ownBoard = controller != nullptr && !controller->isVisitFriendHome() &&
                        me != nullptr && m_gameUid == me->gameuid;
  if (m_checkBoxBtn) m_checkBoxBtn->setVisible(!ownBoard);
  if (m_clickBtn) m_clickBtn->setEnabled(!ownBoard);
  if (tipInfoLb) tipInfoLb->setVisible(!ownBoard);
}

void TKSendMsgDlg::showLeft(int left) {
  if (m_maxCharLb == nullptr) return;
  m_maxCharLb->setString(std::to_string(left).c_str());
  // At 0 or below the counter turns red; for example, 80 - 81 shows -1 in red.
  m_maxCharLb->setColor(left < 1 ? ccRED : kCounterColour);
}

void TKSendMsgDlg::onforbidClick(CCObject*, unsigned int) {
  // oKSprite's visibility is the private flag that onOkBtnClick reads.
  if (oKSprite) oKSprite->setVisible(!oKSprite->isVisible());
}

void TKSendMsgDlg::onOkBtnClick(CCObject*, unsigned int) {
  // A missing box reads as empty, so it sends nothing and shows the same floating notice as an
  // empty text.
  const std::string message = m_editBox != nullptr ? m_editBox->getText() : "";
  if (message.empty()) {
    floating("cannotSendNullContext");
    return;
  }
  const bool isPrivate = oKSprite != nullptr && oKSprite->isVisible();
  // Disabled before the send so a second tap cannot send twice. onActive() enables it again for
  // the next use.
  if (okBtn) okBtn->setEnabled(false);
  TKMsgManager::shared()->sendMsg(message, isPrivate, m_gameUid, true);
  floating("had_send_msg");
  close();
}

void TKSendMsgDlg::onCloseClick(CCObject*, unsigned int) { close(); }

void TKSendMsgDlg::editBoxEditingDidBegin(CCEditBox*) {}
void TKSendMsgDlg::editBoxEditingDidEnd(CCEditBox*) {}
void TKSendMsgDlg::editBoxReturn(CCEditBox*) {}

void TKSendMsgDlg::editBoxTextChanged(CCEditBox*, const std::string& typed) {
  // What is left is kMaxChars minus the length TKDevice::getStrLen reports; for example, 12 typed
  // characters leave 68.
  showLeft(kMaxChars - TKDevice::getStrLen(typed));
}

}  // namespace TillKeep

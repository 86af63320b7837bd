/*
 * Drives the gender choice dialog. onActive marks the player's stored gender and forgets any
 * earlier pick, and the two buttons move the pick and its check marks. Closing either sends the
 * change or goes straight back to settings. When a change is sent, the dialog stays until the
 * success callback stores the value on the player and then returns to settings. The shared
 * instance is created on demand and forgotten on purge or destruction.
 */
#include "View/Dlg/ChooseGender/TKChooseGenderConfirmDlg.h"

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Setting/TKSettingLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {
TKChooseGenderConfirmDlg* s_dialog = nullptr;

TKPlayer* activePlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }
// With no active player the gender reads as 0. That matches neither kMale nor kFemale, so no mark
// is shown.
int playerSex() {
  TKPlayer* player = activePlayer();
  return player != nullptr ? player->sex : 0;
}
}  // namespace

TKChooseGenderConfirmDlg* TKChooseGenderConfirmDlg::shared() {
  if (s_dialog == nullptr) {
    s_dialog = new TKChooseGenderConfirmDlg();
    s_dialog->init();
  }
  return s_dialog;
}

TKChooseGenderConfirmDlg::TKChooseGenderConfirmDlg() {
  setCCBFileName("chooseGenderConfirm.ccbi");
  setClassName("TKChooseGenderConfirmDlg");
}

TKChooseGenderConfirmDlg::~TKChooseGenderConfirmDlg() {
  if (s_dialog == this) s_dialog = nullptr;
}

bool TKChooseGenderConfirmDlg::init() { return true; }

void TKChooseGenderConfirmDlg::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKChooseGenderConfirmDlg::initialize() {
  if (infoTF == nullptr) return;
  const char* text = TKLocalization::sharedLocalization()->getRawText("genderchoose");
  infoTF->setString(text);
  UIUtil::fitlabelForHeight(infoTF, text);
}

void TKChooseGenderConfirmDlg::onActive() {
  if (m_fCheckMark != nullptr) m_fCheckMark->setVisible(false);
  if (m_mCheckMark != nullptr) m_mCheckMark->setVisible(false);
  // -1 means nothing has been picked in this showing, so closing without a pick never sends a
  // command.
  m_chosen = -1;
  const int sex = playerSex();
  if (sex == kMale && m_mCheckMark != nullptr) m_mCheckMark->setVisible(true);
  if (sex == kFemale && m_fCheckMark != nullptr) m_fCheckMark->setVisible(true);
}

void TKChooseGenderConfirmDlg::onMaleBtnClick(CCObject*, unsigned int) {
  m_chosen = kMale;
  if (m_mCheckMark != nullptr) m_mCheckMark->setVisible(true);
  if (m_fCheckMark != nullptr) m_fCheckMark->setVisible(false);
}

void TKChooseGenderConfirmDlg::onFemaleBtnClick(CCObject*, unsigned int) {
  m_chosen = kFemale;
  if (m_fCheckMark != nullptr) m_fCheckMark->setVisible(true);
  if (m_mCheckMark != nullptr) m_mCheckMark->setVisible(false);
}

void TKChooseGenderConfirmDlg::onCloseClick(CCObject*, unsigned int) {
  // Picking the gender the player already has counts as no change: a stored 2 and a pick of 2 just
  // return to settings.
  if (m_chosen != -1 && m_chosen != playerSex()) {
    createSendCmd();
  } else {
    closeAndShow();
  }
}

void TKChooseGenderConfirmDlg::createSendCmd() {
  TKNetCommand* command = TKNetCommand::create();
  // If no command can be made, the dialog simply stays open.
  if (command == nullptr) return;
  command->setCommand("user/ChangeSex");
  command->add("sex", m_chosen);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKChooseGenderConfirmDlg::onSetGenderSuc),
                          nullptr));
  command->doSend();
}

void TKChooseGenderConfirmDlg::onSetGenderSuc(CCObject*) {
  // The local value changes only after the server accepts, and only to the value that was sent.
  if (TKPlayer* player = activePlayer()) player->sex = m_chosen;
  closeAndShow();
}

void TKChooseGenderConfirmDlg::closeAndShow() {
  retain();  // closing may let the popup manager's reference go
  close();
  // The result of setTabIndex is the popup that gets shown, so settings opens on tab 1. With no
  // settings instance, only the close happens.
  if (TKSettingLayer* settings = TKSettingLayer::shared()) {
    TKPopupManager::shared()->showPopup(settings->setTabIndex(1), true, nullptr, nullptr, true);
  }
  release();
}

}  // namespace TillKeep

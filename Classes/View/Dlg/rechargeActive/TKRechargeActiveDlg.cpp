/*
 * Runs the first-recharge popup as a singleton made on first use. initialize fills the button
 * title and the title and description labels from localized text. Each time the popup shows,
 * onActive writes the session offer's end time into the time label through CommUtil. The recharge
 * button closes this popup and opens the recharge dialog on its cash tab, and purgePopup drops the
 * singleton's reference so that the next shared() builds a new one.
 */
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

TKRechargeActiveDlg* s_dialog = nullptr;

// A localization key with no text gives an empty string instead of null.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

}  // namespace

TKRechargeActiveDlg* TKRechargeActiveDlg::shared() {
  // There is no init() call here, and the reference from new is held until purgePopup.
  if (s_dialog == nullptr) s_dialog = new TKRechargeActiveDlg();
  return s_dialog;
}

bool TKRechargeActiveDlg::hasShared() { return s_dialog != nullptr; }

TKRechargeActiveDlg::TKRechargeActiveDlg() {
  setCCBFileName("RechargeActiveDlg.ccbi");
  setPopupTag(kTag);
  setClassName("TKRechargeActiveDlg");
}

TKRechargeActiveDlg::~TKRechargeActiveDlg() {
  if (s_dialog == this) s_dialog = nullptr;
}

bool TKRechargeActiveDlg::init() { return true; }

// Only the current singleton releases itself; a repeat call, or a call on another instance,
// returns at once.
void TKRechargeActiveDlg::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKRechargeActiveDlg::initialize() {
  if (rechargeBtn != nullptr) {
    rechargeBtn->setTitleForState(CCString::create(text("firstRechargeBtn")), CCControlStateNormal);
  }
  // A placeholder until onActive writes the real time.
  if (endTimeLb != nullptr) endTimeLb->setString(".....");
  if (rechargeTitleLb != nullptr) {
    rechargeTitleLb->setFontSize(30);
    UIUtil::fitLabelText(rechargeTitleLb, text("rechargeNewTitle"), false);
  }
  if (rechargeInfoLb != nullptr) {
    rechargeInfoLb->setFontSize(25);
    UIUtil::fitLabelText(rechargeInfoLb, text("rechagrgeNewInfo"), false);
  }
}

void TKRechargeActiveDlg::onActive() {
  if (endTimeLb == nullptr) return;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKRecAcGame* offer = session != nullptr ? session->rechargeActivity : nullptr;
  // With no session or no offer the end is -1, the same value as the record's default end time.
  const int end = offer != nullptr ? std::atoi(offer->getEndTime().c_str()) : -1;
  endTimeLb->setFontSize(25);
  UIUtil::fitLabelText(endTimeLb, CommUtil::getClockTime_Day(end), false);
}

void TKRechargeActiveDlg::onCloseClick(CCObject*, unsigned int) { close(); }

// The offer is about buying cash: its button takes the player to the
// recharge dialog's cash tab in its place.
void TKRechargeActiveDlg::onRechargeClick(CCObject*, unsigned int) {
  // Nothing opens when setShowCash returns null, but this popup is closed either way.
  close();
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

}  // namespace TillKeep

/*
 * Runs the make-up dialog for a missed sign-in day. show records the day, and the buy button
 * checks the player's cash against kPrice, then either makes up the day or opens the recharge
 * screen. Making up a day credits the reward, charges the player and adds the day to the record,
 * then sends the request with an undo that reverses those steps if the server refuses. Afterwards
 * the dialog returns to the gift box. One instance is kept at a time, and purgePopup or the
 * destructor forgets it.
 */
#include "View/Dlg/GiftBox/TKDailySignInWarn.h"

#include <cstdint>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GiftBox/TKDailySignInCell.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
constexpr int kLootContainer = 2500;
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
}  // namespace

// The kept dialog: shared() creates it, and purge or destruction clears it so that the next
// shared() builds a fresh one.
TKDailySignInWarn* TKDailySignInWarn::s_instance = nullptr;

// Creates the dialog on first use and returns the same one afterwards.
TKDailySignInWarn* TKDailySignInWarn::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKDailySignInWarn();
    s_instance->init();
  }
  return s_instance;
}

bool TKDailySignInWarn::exists() { return s_instance != nullptr; }

TKDailySignInWarn::TKDailySignInWarn() {
  setCCBFileName("dailySignInWarn.ccbi");
  setClassName("TKDailySignInWarn");
}

TKDailySignInWarn::~TKDailySignInWarn() {
  // The pointer is cleared only when it names this object, so destroying any other instance leaves
  // the kept one alone.
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(generic_tf1);
  CC_SAFE_RELEASE(generic_tf2);
  CC_SAFE_RELEASE(warnConfirmBtn);
}

// Purging an instance that is not the kept one does nothing. Otherwise the pointer is forgotten
// before release, so shared() never hands out a released dialog.
void TKDailySignInWarn::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

bool TKDailySignInWarn::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "titleTF") {
    bindRetainedMember(titleTF, node);
  } else if (n == "infoTF") {
    bindRetainedMember(infoTF, node);
  } else if (n == "generic_tf1") {
    bindRetainedMember(generic_tf1, node);
  } else if (n == "generic_tf2") {
    bindRetainedMember(generic_tf2, node);
  } else if (n == "warnConfirmBtn") {
    bindRetainedMember(warnConfirmBtn, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKDailySignInWarn::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseClick") return cccontrol_selector(TKDailySignInWarn::onCloseClick);
  if (n == "onBuyClick") return cccontrol_selector(TKDailySignInWarn::onBuyClick);
  return nullptr;
}

// The labels are filled each time the dialog becomes active; labels the layout did not bind are
// skipped.
void TKDailySignInWarn::onActive() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  const struct {
    CCLabelTTF* label;
    const char* key;
  } labels[] = {{titleTF, "remedyTitle"}, {infoTF, "remedyLb"}, {generic_tf1, "WantNow"},
                {generic_tf2, "2"}};
  for (const auto& entry : labels) {
    if (entry.label != nullptr) UIUtil::fitLabelText(entry.label, texts->getRawText(entry.key), false);
  }
}

// The day is stored for onBuyClick to read later, so a dialog shown for day 5 makes up day 5.
void TKDailySignInWarn::show(int day) {
  TKPopupManager::shared()->showPopup(this, true, nullptr, nullptr, true);
  m_day = day;
}

// Closing shows the gift box again.
void TKDailySignInWarn::onCloseClick(CCObject*, unsigned int) {
  TKPopupManager::shared()->showPopup(TKFreeGiftBoxLayer::shared(), true, nullptr, nullptr, true);
}

void TKDailySignInWarn::onBuyClick(CCObject*, unsigned int) {
  TKPlayer* player = me();
  // With too little cash, or no player, the recharge screen opens instead and nothing is charged.
  if (player != nullptr && player->playerPointIsEnough(kPrice)) {
    _onConfirmCashLayer();
    return;
  }
  TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr,
                                      true);
}

void TKDailySignInWarn::_onConfirmCashLayer() {
  TKGameSession* s = session();
  TKPlayer* player = me();
  TKUserSignIn* rec = s != nullptr ? s->getUserSigninData() : nullptr;
  // m_day stays 0 until show is called, so a buy with no chosen day does nothing.
  if (rec == nullptr || player == nullptr || m_day <= 0) return;
  const int day = m_day;
  // A day already made up (a second tap) is not paid again.
  if (TKFreeGiftBoxLayer::dateIamgeState(TKFreeGiftBoxLayer::dayList(rec->remedyList), day)) return;
  const std::string item = TKDailySignInCell::dayItem(day);
  const bool isItem =
      dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(item)) != nullptr;
  if (isItem) {
    TKFreeGiftBoxLayer::creditItem(item, 1);
    TKFreeGiftBoxLayer::flyReward(item, 1, "storage", this,
                                  callfuncND_selector(TKDailySignInWarn::harvestBack));
  }
  // The charge here uses kPrice and the undo uses -kPrice; the two calls must stay opposite.
  player->updateCashAndCoin(kPrice, 0);
  rec->remedyList = TKFreeGiftBoxLayer::addDay(rec->remedyList, day);

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/SignInActivity");
  command->add("action", "remedySign");
  command->add("day", day);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The undo captures only values and looks up the session, record and player anew, then refreshes
  // the gift box only if it still exists.
  undo->onRefused = [day, item, isItem](TKNetResult*) {
    TKGameSession* session2 = session();
    if (TKUserSignIn* r = session2 != nullptr ? session2->getUserSigninData() : nullptr) {
      r->remedyList = TKFreeGiftBoxLayer::removeDay(r->remedyList, day);
    }
    if (isItem) TKFreeGiftBoxLayer::creditItem(item, -1);
    if (TKPlayer* p = me()) p->updateCashAndCoin(-kPrice, 0);
    if (TKFreeGiftBoxLayer::exists()) {
      TKFreeGiftBoxLayer* box = TKFreeGiftBoxLayer::shared();
      box->onUpdateBtn();
      box->redrawRows();
    }
  };
  undo->onReply = [](TKNetResult* reply) { TKFreeGiftBoxLayer::takeSignInReply(reply); };
  undo->attachTo(command);
  command->doSend();

  // s is non-null here, because rec was read from it. The flag is set before the gift box is shown
  // again.
  s->reopenSignInTab = true;
  TKPopupManager::shared()->showPopup(TKFreeGiftBoxLayer::shared(), true, nullptr, nullptr, true);
}

void TKDailySignInWarn::harvestBack(CCNode*, void* data) {
  // The flown icon's tag travels in the pointer itself: nothing to free
  // when a flight never ends.
  if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
    loot->removeChildByTag(static_cast<int>(reinterpret_cast<intptr_t>(data)), true);
  }
}

}  // namespace TillKeep

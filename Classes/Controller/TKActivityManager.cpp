/*
 * Runs the login popup queue as a chain of calls. The constructor parses the session's login text
 * and fills the queue with the kSteps keys. Each start() call runs the first recognised key
 * through runStep. A step either calls finish at once or shows a popup, which keeps its key at the
 * front until finish is called for it. finish removes the key and calls start again, so a run of
 * steps that finish at once all happen on one call stack. The rating step keeps its state in
 * TKStaticData as "time,state" or "complete".
 */
#include "Controller/TKActivityManager.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMineManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeForGearLayer.h"
#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one instance: shared() creates it on first use and purgeShared() clears it.
TKActivityManager* s_manager = nullptr;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
// Gives 0 without an active player, so every level threshold below fails in that case.
int myLevel() { return me() != nullptr ? me()->level : 0; }

// Every step shows its popup through this one call, with the same flags each time.
void show(TKPopup* popup) {
  TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}

Gui* hud() { return Gui::shared(); }

}  // namespace

const char* const TKActivityManager::kSteps[9] = {
    "newVersion", "DailyTenActivity",  "sevenDaysAct", "evaluate", "farmlandCompen",
    "showNews",   "GetAddFriendPoint", "showWinnower", "showGear"};

TKActivityManager* TKActivityManager::shared() {
  if (s_manager == nullptr) s_manager = new TKActivityManager();
  return s_manager;
}

void TKActivityManager::purgeShared() {
  if (s_manager == nullptr) return;
  // The static is cleared before release, so shared() never hands out the instance being
  // destroyed.
  TKActivityManager* gone = s_manager;
  s_manager = nullptr;
  gone->release();
}

TKActivityManager::TKActivityManager() {
  m_params = new CCDictionary();
  TKGameSession* s = session();
  // Without a session, an empty text is parsed and m_params stays empty; start() parses again once
  // the session's text differs.
  readLoginParams(s != nullptr ? s->openparams : std::string());
  m_queue = new CCArray();
  m_queue->init();
  // Queue order is kSteps order, so "newVersion" is tried first and "showGear" last.
  for (const char* key : kSteps) m_queue->addObject(CCString::create(key));
}

TKActivityManager::~TKActivityManager() {
  // getAddFriendPoint registers the observer at most once and sets this flag when it does, so
  // removal depends on the flag.
  if (m_friendListObserved) {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MFriendListLoaded");
  }
  CC_SAFE_RELEASE(m_tenDayData);
  CC_SAFE_RELEASE(m_queue);
  CC_SAFE_RELEASE(m_params);
}

CCDictionary* TKActivityManager::getFarmSpecialTenData() const { return m_tenDayData; }
// Takes no reference of its own: getTenDaySpecialSuc retains the record before storing it, and the
// destructor releases it.
void TKActivityManager::setFarmSpecialTenData(CCDictionary* data) { m_tenDayData = data; }

void TKActivityManager::readLoginParams(const std::string& text) {
  m_paramsText = text;
  // Clearing first keeps the keys of an earlier login's text from surviving a relogin.
  m_params->removeAllObjects();
  // Pieces without a ":" (an empty text, a trailing ",") are skipped; a
  // later key replaces an earlier one; a value ends at the next ":".
  CommUtil::strToDic(text, ",", ":", m_params);
}

// For example, with the text "firstpayact:2,act5:1", loginParamInt("firstpayact") gives 2.
int TKActivityManager::loginParamInt(const char* key) const {
  auto* value = dynamic_cast<CCString*>(m_params->objectForKey(key));
  return value != nullptr ? CommUtil::toInt(value->getCString()) : 0;
}

// Missing parts count as 0: "1.2" against "1.2.0" gives false, and "1.2" against "1.2.1" gives
// true. For "1.9" against "1.10", part 0 is 1 in both; part 1 is 9 against 10, so the result is
// true.
bool TKActivityManager::isOlderVersion(const std::string& current, const std::string& newest) {
  std::vector<std::string> a, b;
  CommUtil::splitStr(current, ".", a);
  CommUtil::splitStr(newest, ".", b);
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int x = i < a.size() ? CommUtil::toInt(a[i]) : 0;
    const int y = i < b.size() ? CommUtil::toInt(b[i]) : 0;
    if (x != y) return x < y;
  }
  // Equal versions are not older.
  return false;
}

void TKActivityManager::start() {
  if (m_queue == nullptr) return;
  TKGameSession* s = session();
  // A relogin (another account too) brings its own login values; the queue
  // itself stays that of this start of the application.
  if (s != nullptr && s->openparams != m_paramsText) readLoginParams(s->openparams);
  // Reset on each call and set again only if the conditions below still hold.
  m_firstRecharge = false;
  // Because finish calls start, this copy to the session and the HUD refresh happen again after
  // every finished step.
  if (auto* limit = dynamic_cast<CCString*>(m_params->objectForKey("LimitActivity"))) {
    if (s != nullptr) s->limitActivity = limit->getCString();
    if (Gui* gui = hud()) gui->showLimitEndTime();
  }
  TKPlayer* player = me();
  // Below level 5 the button is hidden. From level 5 on it is shown only when firstpayact is 1 or
  // more and the VIP level is 0; otherwise it is left as it is.
  if (myLevel() < 5) {
    if (Gui* gui = hud()) gui->updateFirstRechargeBtn(false);
  } else if (loginParamInt("firstpayact") >= 1 && player != nullptr && player->vipLevel == 0) {
    m_firstRecharge = true;
    if (Gui* gui = hud()) gui->updateFirstRechargeBtn(true);
  }
  // This list leaves out "farmlandCompen", so that entry is passed over and stays queued. A
  // non-string entry stops the scan.
  for (unsigned i = 0; i < m_queue->count(); ++i) {
    auto* entry = dynamic_cast<CCString*>(m_queue->objectAtIndex(i));
    if (entry == nullptr) return;
    const std::string key = entry->getCString();
    if (key == "newVersion" || key == "evaluate" || key == "DailyTenActivity" ||
        key == "sevenDaysAct" || key == "showNews" || key == "showWinnower" ||
        key == "GetAddFriendPoint" || key == "showGear") {
      // The step may call finish right away, which changes the queue and calls start again;
      // returning here keeps this loop from going on over the changed queue.
      runStep(key);
      return;
    }
  }
}

void TKActivityManager::runStep(const std::string& key) {
  if (key == "newVersion")
    showVersionLayer();
  else if (key == "DailyTenActivity")
    tenDaySpecial();
  else if (key == "sevenDaysAct")
    doSevenDaysAct();
  else if (key == "evaluate")
    doEvaluateAct();
  else if (key == "showNews")
    showNewspaper();
  else if (key == "GetAddFriendPoint")
    getAddFriendPoint();
  else if (key == "showWinnower")
    showWinnower();
  else if (key == "showGear")
    showGetGear();
}

void TKActivityManager::finish(std::string key) {
  // An empty queue or a key not in the queue changes nothing.
  if (m_queue == nullptr || m_queue->count() == 0) return;
  for (unsigned i = 0; i < m_queue->count(); ++i) {
    auto* entry = dynamic_cast<CCString*>(m_queue->objectAtIndex(i));
    if (entry == nullptr) return;
    if (key == entry->getCString()) {
      m_queue->removeObjectAtIndex(i);
      // Starts the next step directly rather than later.
      if (m_queue->count() > 0) start();
      return;
    }
  }
}

void TKActivityManager::closeFirstRecharge() { m_firstRecharge = false; }

void TKActivityManager::firstClickWishWell() {
  // Runs only from level 19, on the player's own farm, and while the mine manager reports no
  // wishing well.
  if (myLevel() < 19 || TKGameController::shared()->isVisitFriendHome() ||
      TKMineManager::shared()->getHasWishWill()) {
    return;
  }
  // Scrolls the map view first; then "addArrow" is posted for whichever listener draws the
  // pointer.
  CommUtil::isoScrollToPos(-56, 40, 3.0f);
  NotifyUtil::shared()->postNotification("addArrow");
}

void TKActivityManager::showFBbindPopup(int) {}
bool TKActivityManager::isCanShowFbRelated() { return false; }

// -- steps --

void TKActivityManager::showVersionLayer() {
  // With no newest version known (an empty text), the prompt is skipped.
  const std::string newest = TKStaticData::shared()->getNewVersion();
  // Compared per number: a plain text comparison takes 1.10 for older than 1.9.
  if (!newest.empty() && isOlderVersion(TKDevice::getVersionName(), newest)) {
    // Nothing here finishes the step while the update layer is shown; its key stays at the front.
    show(TKVersionUpdateLayer::shared());
  } else {
    finish("newVersion");
  }
}

void TKActivityManager::tenDaySpecial() {
  // This tests whether the raw login text contains "DailyTenActivity" anywhere, not whether that
  // key is present. Visiting a friend also skips the step, and activity button 2 is hidden.
  if (m_paramsText.find("DailyTenActivity") == std::string::npos ||
      TKGameController::shared()->isVisitFriendHome()) {
    if (Gui* gui = hud()) gui->updateActivityBtn(2, false);
    finish("DailyTenActivity");
    return;
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "BuyTenDay");
  command->add("action", "getUserActivityData");
  // Only a success callback is set; this step is finished from getTenDaySpecialSuc.
  command->setSuccessCallback(CCCallFuncO::create(
      this, callfuncO_selector(TKActivityManager::getTenDaySpecialSuc), nullptr));
  command->doSend();
}

void TKActivityManager::getTenDaySpecialSuc(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  // The record is read from result data, then "data", then "BuyTenDay".
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  auto* offer =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("BuyTenDay")) : nullptr;
  if (offer == nullptr) return;
  // Retain the new record before releasing the old one, then store it through the setter, which
  // takes no reference, so m_tenDayData holds exactly one reference.
  offer->retain();
  CC_SAFE_RELEASE(m_tenDayData);
  setFarmSpecialTenData(offer);
  if (Gui* gui = hud()) gui->updateActivityBtn(2, true);
  finish("DailyTenActivity");
}

void TKActivityManager::doSevenDaysAct() {
  TKGameSession* s = session();
  // Shown when today differs from the last recorded day, sevenDayGet is not 7, and the level is 6
  // or more.
  if (s != nullptr && s->sevenDayToday != s->sevenDayLastDay && s->sevenDayGet != 7 &&
      myLevel() >= 6) {
    // If no dialog is available, the step finishes instead of waiting.
    if (SevenDaysRewardLayer* dialog = SevenDaysRewardLayer::shared()) {
      show(dialog);
      return;
    }
  }
  finish("sevenDaysAct");
}

void TKActivityManager::storeEvaluate(int time, int state) {
  // For example, time 1000 and state 1 are stored as "1000,1".
  TKStaticData::shared()->setString("evaluate", std::to_string(time) + "," + std::to_string(state));
}

void TKActivityManager::doEvaluateAct() {
  // Offered only when the login value act5 is 1, the level is 7 or more, and the channel is
  // "googleplay".
  if (loginParamInt("act5") != 1 || myLevel() < 7 ||
      TKGlobalData::shared()->channelId != "googleplay") {
    finish("evaluate");
    return;
  }
  // Sets act5 to "0" so a later start in the same login does not offer the prompt again; a changed
  // login text parsed by start() brings it back.
  m_params->setObject(CCString::create("0"), "act5");
  const int now = CommUtil::getCurrentTime();
  std::string record = TKStaticData::shared()->getString("evaluate");
  // With no stored record, the time is now and the state 0, which leads straight to the prompt.
  // This record is not stored here.
  if (record.empty()) record = std::to_string(now) + ",0";
  if (record == "complete") {
    finish("evaluate");
    return;
  }
  const size_t comma = record.find(',');
  const int t = CommUtil::toInt(record.substr(0, comma));
  // Without a comma, the whole text is read as the time and the state is 0.
  const int state = comma == std::string::npos ? 0 : CommUtil::toInt(record.substr(comma + 1));
  // State 0 shows the prompt. State 1 (cancelled) and state 2 (closed) wait below.
  if (state < 1) {
    TKLocalization* texts = TKLocalization::sharedLocalization();
    TKConfirmLayer* prompt = TKConfirmLayer::shared();
    prompt->setInfo(texts->getRawText("rate"));
    prompt->setOkTextStr(texts->getRawText("ok"));
    prompt->setCancelTextStr(texts->getRawText("cancel"));
    prompt->setType(TKConfirmLayer::NORMAL);
    prompt->setOkFunction(
        CCCallFunc::create(this, callfunc_selector(TKActivityManager::evaluateActOK)));
    prompt->setCancelFunction(
        CCCallFunc::create(this, callfunc_selector(TKActivityManager::evaluateActCancel)));
    prompt->setCloseFunction(
        CCCallFunc::create(this, callfunc_selector(TKActivityManager::evaluateActClose)));
    show(prompt);
    return;
  }
  // State 1 goes back to 0 after 259200 s (3 days), and state 2 after 604800 s (7 days), keeping
  // the stored time. For example, a record "0,1" seen at now = 300000 becomes "0,0", so the prompt
  // shows at the next qualifying login, not this one.
  if ((state == 1 && now - t >= 259200) || (state == 2 && now - t >= 604800)) storeEvaluate(t, 0);
  finish("evaluate");
}

void TKActivityManager::evaluateActOK() {
  TKDevice::rateApp();
  // "complete" ends all later prompts, as the check on the record shows.
  TKStaticData::shared()->setString("evaluate", "complete");
  finish("evaluate");
}

namespace {
// Keeps the time already stored; with no record, or "complete", it uses now.
int storedEvaluateTime() {
  const std::string record = TKStaticData::shared()->getString("evaluate");
  if (record.empty() || record == "complete") return CommUtil::getCurrentTime();
  return CommUtil::toInt(record.substr(0, record.find(',')));
}
}  // namespace

void TKActivityManager::evaluateActCancel() {
  // Cancel keeps the stored time and sets state 1.
  storeEvaluate(storedEvaluateTime(), 1);
  finish("evaluate");
}

void TKActivityManager::evaluateActClose() {
  // Closing the prompt keeps the stored time and sets state 2.
  storeEvaluate(storedEvaluateTime(), 2);
  finish("evaluate");
}

void TKActivityManager::showNewspaper() {
  TKPlayer* player = me();
  // "GetAddFriendPoint" comes after "showNews" in the queue, so the stored value read here is the
  // one left by an earlier run of that step.
  const bool due = m_tenDayData != nullptr && player != nullptr &&
                   !CommUtil::isInSameDay(player->lastLoginTime) && player->level >= 7 &&
                   TKStaticData::shared()->getInt("GetAddFriendPoint", 0) != 0;
  Newspaper* paper = Newspaper::shared();
  CCDictionary* next = paper != nullptr ? paper->getNextNewsPaperList() : nullptr;
  // The newspaper shows only as a dialog with a page list; without one the
  // step passes rather than hold the queue.
  auto* dialog = dynamic_cast<TKPopup*>(paper);
  if (!due || next == nullptr || dialog == nullptr) {
    finish("showNews");
    return;
  }
  if (next->count() == 0) return;  // waits for a later start
  // The page list is set before the dialog is shown, and the news is refreshed after.
  paper->setNewsPaperList();
  show(dialog);
  paper->refreshNews();
}

void TKActivityManager::getAddFriendPoint() {
  TKGameSession* s = session();
  // Offered only when the login text contains "GetAddFriendPoint", the channel is Google or iOS,
  // and useGuide1 is 0; otherwise the stored value becomes 2 and the step finishes.
  if (m_paramsText.find("GetAddFriendPoint") != std::string::npos &&
      SNSPlatform::shared()->isGoogleOrIosChannal() && s != nullptr && s->useGuide1 == 0) {
    TKGameController* game = TKGameController::shared();
    if (game->getIsFriendListLoaded()) {
      checkAddFriendPoint();
    } else {
      // The flag is never reset, so repeated runs of this step register the observer once, and the
      // destructor removes it only if it was registered.
      if (!m_friendListObserved) {
        m_friendListObserved = true;
        CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(TKActivityManager::onFriendListLoadedNotified),
            "MFriendListLoaded", nullptr);
      }
      // Asks for the friend list; the step carries on in onFriendListLoadedNotified.
      game->doLoadFriendData(false);
    }
    return;
  }
  TKStaticData::shared()->setInt("GetAddFriendPoint", 2);
  finish("GetAddFriendPoint");
}

void TKActivityManager::onFriendListLoadedNotified(CCObject*) { checkAddFriendPoint(); }

void TKActivityManager::checkAddFriendPoint() {
  // Only while the step waits: a later friend-list load does not bring the
  // envelope back once the step is done.
  bool waiting = false;
  for (unsigned i = 0; m_queue != nullptr && i < m_queue->count(); ++i) {
    auto* entry = dynamic_cast<CCString*>(m_queue->objectAtIndex(i));
    waiting =
        waiting || (entry != nullptr && std::string(entry->getCString()) == "GetAddFriendPoint");
  }
  if (!waiting) return;
  TKGameSession* s = session();
  // Stores 1 while the envelope is shown, or 2 when there is no reward. showNewspaper needs a
  // nonzero value, and showWinnower needs 2.
  if (s != nullptr && s->friendRewardCount >= 1) {
    TKStaticData::shared()->setInt("GetAddFriendPoint", 1);
    show(TKEnvelopeLayer2::shared());
    return;  // the envelope finishes the step when it closes
  }
  TKStaticData::shared()->setInt("GetAddFriendPoint", 2);
  finish("GetAddFriendPoint");
}

void TKActivityManager::showWinnower() {
  TKPlayer* player = me();
  TKGameSession* s = session();
  // Needs at least one of item 230093 both as a building and as an owned decoration, plus the same
  // channel and guide conditions as the add-friend step, and a stored value of 2.
  if (player != nullptr && s != nullptr && player->getBuildingCount(230093) >= 1 &&
      player->getDecorationInOwnCount(230093) >= 1 &&
      SNSPlatform::shared()->isGoogleOrIosChannal() && s->useGuide1 == 0 &&
      TKStaticData::shared()->getInt("GetAddFriendPoint", 0) == 2) {
    if (TKWinnowerRepairPopup* popup = TKWinnowerRepairPopup::shared()) {
      popup->setType(1);
      show(popup);
      return;
    }
  }
  finish("showWinnower");
}

void TKActivityManager::showGetGear() {
  TKGameSession* s = session();
  // With no session or no gears, the step finishes at once.
  if (s == nullptr || s->gearCnt < 1) {
    finish("showGear");
    return;
  }
  show(TKEnvelopeForGearLayer::shared());  // it finishes the step when it closes
}

}  // namespace TillKeep

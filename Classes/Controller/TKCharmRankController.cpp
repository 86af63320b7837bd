/*
 * Sends the charm-ranking requests and keeps their replies in retained arrays and dictionaries
 * owned by one shared controller. Each get…Data call goes through send(), which names the action,
 * adds range or location fields and routes the reply to its on…Data handler. List handlers go
 * through readList and then post a notification for the views. The week's overall reply also opens
 * the ranking dialog and chains the user-record and last-week requests, while reward tiers come
 * from the load-game dictionary as two parallel arrays.
 */
#include "Controller/TKCharmRankController.h"

#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Unwraps a network reply to its "data" dictionary. It returns null when the object is not a
// TKNetResult, has no result, or "data" is missing or not a dictionary.
CCDictionary* dataOf(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  return item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
}

CCDictionary* dictAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dynamic_cast<CCDictionary*>(dict->objectForKey(key)) : nullptr;
}

// The text of a value kept as a string or a number.
bool textAt(CCDictionary* dict, const char* key, std::string& out) {
  // Numbers become decimal text so callers can parse both forms with atoi. Any other type, or a
  // missing key or dictionary, returns false and leaves out unchanged.
  CCObject* value = dict != nullptr ? dict->objectForKey(key) : nullptr;
  if (auto* s = dynamic_cast<CCString*>(value)) {
    out = s->getCString();
    return true;
  }
  if (auto* i = dynamic_cast<CCInteger*>(value)) {
    out = std::to_string(i->getValue());
    return true;
  }
  return false;
}

void post(const char* name) {
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

// Retains the new value before releasing the old one, so assigning the object already held does
// not free it; null clears the member.
template <class T>
void keep(T*& member, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(member);
  member = value;
}

}  // namespace

TKCharmRankController* TKCharmRankController::shared() {
  static TKCharmRankController* s_instance = new TKCharmRankController();
  return s_instance;
}

TKCharmRankController::TKCharmRankController() {
  // All six arrays exist from construction on, so handlers and getters never see a null list;
  // reset only empties them.
  for (CCArray** list : {&m_weekRankList, &m_friendRankList, &m_nearbyRankList,
                         &m_lastWeekRankList, &m_awardRankKeys, &m_awardRewards}) {
    *list = CCArray::create();
    (*list)->retain();
  }
}

TKCharmRankController::~TKCharmRankController() {
  for (CCArray* list : {m_weekRankList, m_friendRankList, m_nearbyRankList, m_lastWeekRankList,
                        m_awardRankKeys, m_awardRewards}) {
    CC_SAFE_RELEASE(list);
  }
  CC_SAFE_RELEASE(m_myLastWeekInfo);
  CC_SAFE_RELEASE(m_myWeekInfo);
}

// Every request checks this first: without a session, or with charmRankOpen at 0, nothing is sent.
bool TKCharmRankController::enabled() const {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->charmRankOpen != 0;
}

void TKCharmRankController::send(const char* action, SEL_CallFuncO handler, bool range, int end,
                                 bool location) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("CharmRank");
  command->add("action", action);
  if (location) {
    // The position leaves the device only when the player allowed showing
    // it to players nearby; the server then uses the one it holds.
    const bool allowed = TKStaticData::shared()->getNearInt("nearPeople", 0) == 1;
    // When showing the position is not allowed, the loc field is still sent, as an empty string.
    command->add("loc", allowed ? TKUtilies::getUserLocation() : std::string());
  }
  if (range) {
    command->add("start", 0);
    command->add("end", end);
  }
  command->setSuccessCallback(CCCallFuncO::create(this, handler, nullptr));
  command->doSend();
}

void TKCharmRankController::getAllRankData() {
  if (!enabled()) return;
  send("getRankListsWeek", callfuncO_selector(TKCharmRankController::onGetAllRankData), true, 99,
       false);
  // The fetch time is stamped when the request leaves, not when the reply comes, and it stays
  // stamped even if no reply is handled.
  m_weekFetchTime = CommUtil::getCurrentTime();
}

void TKCharmRankController::getUserRankData() {
  if (!enabled()) return;
  send("getUserActivityData", callfuncO_selector(TKCharmRankController::onGetUserRankData), false,
       0, false);
}

void TKCharmRankController::getLastWeekRankData() {
  if (!enabled()) return;
  send("getLastRankListsWeek", callfuncO_selector(TKCharmRankController::onGetLastRankData), true,
       99, false);
}

void TKCharmRankController::getFriendRankData() {
  if (!enabled()) return;
  send("getRankListsFriend", callfuncO_selector(TKCharmRankController::onGetFriendRankData), false,
       0, false);
  m_friendFetchTime = CommUtil::getCurrentTime();
}

void TKCharmRankController::getWeekRankData() {
  if (!enabled()) return;
  send("getRankListsNearBy", callfuncO_selector(TKCharmRankController::onGetWeekRankData), true,
       90, true);
  m_nearbyFetchTime = CommUtil::getCurrentTime();
}

bool TKCharmRankController::readList(CCObject* result, CCArray* target) {
  CCDictionary* data = dataOf(result);
  // Without a data dictionary the target list is left untouched, and false tells the caller not to
  // notify.
  if (data == nullptr) return false;
  if (CCDictionary* album = dictAt(data, "albumPlayers")) {
    if (TKGameSession* session = TKGameObjectManager::shared()->getSession()) {
      session->addAlbumPlayer(album);
    }
  }
  // A reply with data but no "rankList" still empties the list; rows that are not dictionaries are
  // skipped.
  target->removeAllObjects();
  if (CCDictionary* rows = dictAt(data, "rankList")) {
    // Index-keyed, in the server's order.
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(rows, element) {
      if (auto* row = dynamic_cast<CCDictionary*>(element->getObject())) target->addObject(row);
    }
  }
  return true;
}

void TKCharmRankController::onGetAllRankData(CCObject* result) {
  if (!readList(result, m_weekRankList)) return;
  // The dialog is shown only after the week's list is stored, so the list is already filled when
  // it appears; the follow-up requests then fill the player's records and last week's list.
  if (TKCharmRankLayer* dialog = TKCharmRankLayer::shared()) {
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  }
  getUserRankData();
  getLastWeekRankData();
}

void TKCharmRankController::onGetFriendRankData(CCObject* result) {
  if (readList(result, m_friendRankList)) post("MsgCharmRankUpdate");
}

void TKCharmRankController::onGetWeekRankData(CCObject* result) {
  if (readList(result, m_nearbyRankList)) post("MsgCharmRankUpdate");
}

void TKCharmRankController::onGetLastRankData(CCObject* result) {
  if (readList(result, m_lastWeekRankList)) post("MsgLastRankUpdate");
}

void TKCharmRankController::onGetUserRankData(CCObject* result) {
  CCDictionary* data = dataOf(result);
  if (data == nullptr) return;
  // A part the reply lacks keeps what was known before.
  CCDictionary* user = dictAt(data, "user");
  std::string text;
  if (textAt(user, "award", text)) m_awardState = atoi(text.c_str());
  if (textAt(user, "weekEnd", text)) m_weekEnd = atoi(text.c_str());
  // When "myRankInfo" is present but lacks "last" or "week", keep receives null and clears that
  // record, unlike the fields of "user", which stay.
  if (CCDictionary* mine = dictAt(data, "myRankInfo")) {
    keep(m_myLastWeekInfo, dictAt(mine, "last"));
    keep(m_myWeekInfo, dictAt(mine, "week"));
  }
  post("MsgMyCharmRankUpdate");
}

int TKCharmRankController::getLeftDays(int endTime) {
  const int remaining = endTime - CommUtil::getCurrentTime();
  // Anything up to one day and one second left counts as 0; beyond that the whole days are
  // truncated, so 172801 seconds gives 2 and 172799 gives 1.
  if (remaining < 86401) return 0;
  return remaining / 86400;
}

void TKCharmRankController::initRewardConfigData(CCDictionary* charmRank) {
  CCDictionary* config = dictAt(charmRank, "awardConfig");
  if (config == nullptr) return;
  // Tiers are replaced only when the config exists. Each key is stored as a string at the same
  // index as its reward.
  m_awardRankKeys->removeAllObjects();
  m_awardRewards->removeAllObjects();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(config, element) {
    m_awardRankKeys->addObject(CCString::create(element->getStrKey()));
    m_awardRewards->addObject(element->getObject());
  }
}

std::string TKCharmRankController::getCharmRankByRank(int rank) {
  for (unsigned int i = 0; i < m_awardRankKeys->count(); ++i) {
    auto* key = static_cast<CCString*>(m_awardRankKeys->objectAtIndex(i));
    // The first tier whose key is at least rank wins, in the order the config was walked: with
    // keys "3" then "10", rank 5 skips "3" and takes "10".
    if (atoi(key->getCString()) < rank) continue;
    auto* reward = dynamic_cast<CCDictionary*>(m_awardRewards->objectAtIndex(i));
    std::string text;
    std::string out;
    if (textAt(reward, "item", text)) out = text;
    // The animal part is appended with its dash even when no item text was found.
    if (textAt(reward, "animal", text)) out += "-" + text;
    return out;
  }
  return "";
}

void TKCharmRankController::updateAwardState(int state) { m_awardState = state; }

void TKCharmRankController::setMyLastWeekInfo(CCDictionary* record) {
  keep(m_myLastWeekInfo, record);
}

void TKCharmRankController::setMyWeekInfo(CCDictionary* record) { keep(m_myWeekInfo, record); }

void TKCharmRankController::reset() {
  for (CCArray* list : {m_weekRankList, m_friendRankList, m_nearbyRankList, m_lastWeekRankList,
                        m_awardRankKeys, m_awardRewards}) {
    list->removeAllObjects();
  }
  setMyLastWeekInfo(nullptr);
  setMyWeekInfo(nullptr);
  m_weekEnd = m_awardState = 0;
  m_weekFetchTime = m_nearbyFetchTime = m_friendFetchTime = 0;
}

int TKCharmRankController::getMyWeekScore() const {
  std::string text;
  return textAt(m_myWeekInfo, "score", text) ? atoi(text.c_str()) : 0;
}

}  // namespace TillKeep

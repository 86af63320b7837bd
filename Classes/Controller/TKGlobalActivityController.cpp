/*
 * Holds the state of the timed events named in the session's login parameters: an NPC-order double
 * period, a car-order double, a train-order or contribution event, a Facebook invite event and an
 * animal-mate event. initData parses "openparams", picks m_activityKind and the end times, and
 * sends the requests whose success handlers fill the tier, rank and reward arrays. The invite flow
 * chains notifications: connect result, then bind-and-friend command, then friend list loaded,
 * then the invite data request. The arrays are made and retained at construction and only emptied
 * afterwards; reset clears everything for a relogin.
 */
#include "Controller/TKGlobalActivityController.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Posted when a rank list arrives; the other two are observed during the invite flow.
const char* const kRankListSuccess = "MGlobalRankListSuccess";
const char* const kConnectResult = "MFBFBConnectResult";
const char* const kFriendListLoaded = "MFriendListLoaded";

// The "data" dictionary inside the command's data; null when any level is
// missing or not a dictionary.
CCDictionary* dataOf(CCObject* result) {
  // result is a TKNetResult whose result data holds a "data" dictionary; anything else gives null.
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  return item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
}

CCDictionary* dictAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dynamic_cast<CCDictionary*>(dict->objectForKey(key)) : nullptr;
}

// The text of a value sent as a string or a number; "" when missing.
std::string textAt(CCDictionary* dict, const char* key) {
  CCObject* value = dict != nullptr ? dict->objectForKey(key) : nullptr;
  if (auto* s = dynamic_cast<CCString*>(value)) return s->getCString();
  if (auto* i = dynamic_cast<CCInteger*>(value)) return std::to_string(i->getValue());
  // Doubles are truncated, e.g. 12.9 gives "12".
  if (auto* d = dynamic_cast<CCDouble*>(value)) {
    return std::to_string(static_cast<long long>(d->getValue()));
  }
  return "";
}

bool has(CCDictionary* dict, const char* key) {
  return dict != nullptr && dict->objectForKey(key) != nullptr;
}

// Reads a number whether the server sent it as text, integer or double.
int intAt(CCDictionary* dict, const char* key) { return CommUtil::toInt(textAt(dict, key)); }

// The text of an element as a CCString (numbers written out).
CCString* asText(CCObject* value) {
  // Returns null for anything that is not a string or a number; splitPairs skips such values.
  if (auto* s = dynamic_cast<CCString*>(value)) return s;
  if (auto* i = dynamic_cast<CCInteger*>(value)) return CCString::create(std::to_string(i->getValue()));
  if (auto* d = dynamic_cast<CCDouble*>(value)) {
    return CCString::create(std::to_string(static_cast<long long>(d->getValue())));
  }
  return nullptr;
}

// Appends the keys and the values of a dictionary, in the server's order.
void splitPairs(CCDictionary* dict, CCArray* keys, CCArray* values) {
  // keys may be null, values may not. {"10": "a", "20": "b"} appends 10, 20 to keys and a, b to
  // values, keeping the two arrays index-aligned.
  if (dict == nullptr) return;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    CCString* value = asText(element->getObject());
    if (value == nullptr) continue;  // a reward is a text; anything else has no place here
    if (keys != nullptr) keys->addObject(CCString::create(element->getStrKey()));
    values->addObject(value);
  }
}

// Appends the values of a dictionary of texts, in the server's order.
void appendTexts(CCDictionary* dict, CCArray* values) { splitPairs(dict, nullptr, values); }

// Appends the dictionary values of a dictionary, in the server's order.
void appendRows(CCDictionary* dict, CCArray* rows) {
  if (dict == nullptr) return;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    // Non-dictionary values are skipped.
    if (auto* row = dynamic_cast<CCDictionary*>(element->getObject())) rows->addObject(row);
  }
}

// Retains the new object before releasing the old one, so keeping the same object again does not
// free it; null just releases the member.
template <class T>
void keep(T*& member, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(member);
  member = value;
}

std::string rawText(const char* key) {
  // A key with no text gives "".
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : "";
}

CCArray* newArray() {
  CCArray* array = CCArray::create();
  // Retained so it outlives the autorelease pool; the destructor releases it.
  array->retain();
  return array;
}

}  // namespace

TKGlobalActivityController* TKGlobalActivityController::shared() {
  // Made on the first call and not deleted in the code here.
  static TKGlobalActivityController* s_instance = new TKGlobalActivityController();
  return s_instance;
}

TKGlobalActivityController::TKGlobalActivityController() {
  // All ten arrays are made here; later code empties them but does not replace them.
  for (CCArray** array : {&m_tierThresholds, &m_tierRewards, &m_claimedThresholds, &m_rankBrackets,
                          &m_rankRewards, &m_rankRows, &m_inviteSuccesses, &m_mateRankRows,
                          &m_mateRankBounds, &m_mateRankRewards}) {
    *array = newArray();
  }
}

TKGlobalActivityController::~TKGlobalActivityController() {
  // Unregisters so a pending notification cannot reach a destroyed controller.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kConnectResult);
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
  for (CCArray* array : {m_tierThresholds, m_tierRewards, m_claimedThresholds, m_rankBrackets,
                         m_rankRewards, m_rankRows, m_inviteSuccesses, m_mateRankRows,
                         m_mateRankBounds, m_mateRankRewards}) {
    CC_SAFE_RELEASE(array);
  }
  CC_SAFE_RELEASE(m_loginParams);
  CC_SAFE_RELEASE(m_myRankInfo);
  CC_SAFE_RELEASE(m_mateMyRankInfo);
}

void TKGlobalActivityController::reset() {
  // Drops any half-finished invite flow from the previous login.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kConnectResult);
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
  for (CCArray* array : {m_tierThresholds, m_tierRewards, m_claimedThresholds, m_rankBrackets,
                         m_rankRewards, m_rankRows, m_inviteSuccesses, m_mateRankRows,
                         m_mateRankBounds, m_mateRankRewards}) {
    // Emptied rather than released, so the pointers stay valid for the code that reads them.
    array->removeAllObjects();
  }
  keep<CCDictionary>(m_loginParams, nullptr);
  keep<CCDictionary>(m_myRankInfo, nullptr);
  keep<CCDictionary>(m_mateMyRankInfo, nullptr);
  // "1_SW" is the kind shown when no event claims the page.
  m_activityKind = "1_SW";
  m_orderCarKind.clear();
  m_hasActivity = m_hasFbInviteActivity = m_allAwardTaken = false;
  m_canShowFirstTab = m_orderCarDoubleReward = m_endTime = m_orderCarEndTime = 0;
  m_awardEndTime = m_allAwardLimit = m_allTotalPoints = m_userNum = m_rankAwardTaken = 0;
  m_contributed = m_activityItem = m_activityItemAwardId = m_activityItemAwardNum = 0;
  m_myRank = m_rankListTime = 0;
  m_allAward.clear();
  m_myRankReward.clear();
  m_sendToday.clear();
  m_mateEndTime = m_mateAwardEndTime = m_mateRankRewardState = m_mateMyScore = 0;
}

// -- login -------------------------------------------------------------------

void TKGlobalActivityController::initData() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // openparams holds "key:value" pairs separated by commas, e.g. "a:1,b:2" gives {a: "1", b: "2"}.
  const std::string text = session != nullptr ? session->openparams : std::string();
  CCDictionary* params = CCDictionary::create();
  CommUtil::strToDic(text, ",", ":", params);
  keep(m_loginParams, params);

  const int now = CommUtil::getCurrentTime();
  // Nothing is reset first: what an earlier login set stays unless a step
  // below overwrites it.
  // Except the kind of a train-order or contribution event this login no
  // longer names: the server names them while they run and while their
  // rewards can be claimed, so such an event is over for good. Its kind
  // kept would show a later event (the invitation, whose reply brings an
  // end time that counts as its own) under the old event's pages, with the
  // old event's count reached against the new tiers.
  if ((m_activityKind == "trainOrder" && intAt(params, "TrainOrderActivity") != 1) ||
      (m_activityKind == "contributeActivity" && intAt(params, "ContributeActivity") != 1)) {
    m_activityKind = "1_SW";
  }
  // Later steps may overwrite the kind, so with several events present the last matching step
  // below wins, and animal mate is checked last.
  const int npcEnd = intAt(params, "NPCOrderDoubleActivity");
  if (now < npcEnd) {
    m_activityKind = "npcOrder";
    m_endTime = npcEnd;
    m_hasActivity = true;
    m_canShowFirstTab = 1;
  }
  // The invite event sets its own flags and end time when its reply arrives.
  if (intAt(params, "FacebookFeedActivity") == 1) initFbInviteData();
  if (intAt(params, "TrainOrderActivity") == 1) {
    m_activityKind = "trainOrder";
    m_endTime = 1;  // until the reply brings the real end
    m_hasActivity = true;
    initTrainOderData();
  }
  if (intAt(params, "ContributeActivity") == 1) {
    m_activityKind = "contributeActivity";
    m_endTime = 1;
    m_hasActivity = true;
    initContributeData();
  }
  // The car order keeps its own kind and end time, so it can run beside another event; a past end
  // only clears the double flag.
  if (has(params, "orderCarDoubleReward")) {
    const int carEnd = intAt(params, "orderCarDoubleReward");
    if (now < carEnd) {
      m_orderCarKind = "carOrder";
      m_orderCarEndTime = carEnd;
      m_hasActivity = true;
      m_orderCarDoubleReward = 1;
      m_canShowFirstTab = 1;
    } else {
      m_orderCarDoubleReward = 0;
    }
  }
  if (intAt(params, "AnimalMateActivity") == 1) {
    // The mate event keeps its end time in m_mateEndTime, so m_endTime is left to the earlier
    // steps.
    m_activityKind = "animalMate";
    m_hasActivity = true;
    initMateDate();
  }
}

// -- questions -----------------------------------------------------------------

bool TKGlobalActivityController::bExistMateActivity() const {
  return CommUtil::getCurrentTime() < m_mateEndTime;
}

std::string TKGlobalActivityController::getMateRewardByRank(int rank) const {
  // Bounds are upper ranks paired with rewards in server order, and the first bound at or above
  // rank wins. With bounds 3, 10 and rewards A, B: ranks 1-3 get A, 4-10 get B, 11 gets "".
  const unsigned int count = std::min(m_mateRankBounds->count(), m_mateRankRewards->count());
  for (unsigned int i = 0; i < count; ++i) {
    auto* bound = dynamic_cast<CCString*>(m_mateRankBounds->objectAtIndex(i));
    if (bound != nullptr && CommUtil::toInt(bound->getCString()) >= rank) {
      auto* reward = dynamic_cast<CCString*>(m_mateRankRewards->objectAtIndex(i));
      return reward != nullptr ? reward->getCString() : "";
    }
  }
  return "";
}

bool TKGlobalActivityController::canGetGlobalReward() const {
  int threshold = 0;
  // The threshold is the first tier's count, or 0 when no tiers were read.
  if (m_tierThresholds->count() > 0) {
    if (auto* first = dynamic_cast<CCString*>(m_tierThresholds->objectAtIndex(0))) {
      threshold = CommUtil::toInt(first->getCString());
    }
  }
  // Needs the player to have taken part, the first tier reached, no earlier claim, and the award
  // period still open.
  return !m_allAwardTaken && m_userNum >= threshold && m_contributed == 1 &&
         CommUtil::getCurrentTime() < m_awardEndTime;
}

bool TKGlobalActivityController::canGetRankReward() const {
  const int now = CommUtil::getCurrentTime();
  // The rank reward can be claimed only after the event's end and before the award end, with a
  // known rank and reward.
  return now > m_endTime && m_rankAwardTaken == 0 && !m_myRankReward.empty() && m_myRank != 0 &&
         now < m_awardEndTime;
}

std::string TKGlobalActivityController::getLeftTime(int endTime) const {
  // A past end clamps to 0 left.
  const long long left = std::max(0LL, static_cast<long long>(endTime) - CommUtil::getCurrentTime());
  std::string out;
  long long days = 0;
  long long hours = 0;
  // left 90000 gives days 1 and rest 3600, which is not above 3600, so no hours; minutes are shown
  // only when days is 0. left 4000 gives 1 hour and (4000 - 3600) / 60 = 6 minutes.
  if (left > 86400) {
    days = left / 86400;
    out += std::to_string(days) + rawText("days");
  }
  const long long rest = left - days * 86400;
  if (rest > 3600) {
    hours = rest / 3600;
    out += std::to_string(hours) + rawText("hours");
  }
  if (days == 0) out += std::to_string((rest - hours * 3600) / 60) + rawText("minutes");
  return out;
}

// -- requests ------------------------------------------------------------------

void TKGlobalActivityController::sendActivity(const char* first, const char* firstValue,
                                              const char* second, const char* secondValue,
                                              SEL_CallFuncO handler) {
  // Sends two key/value pairs in the order given; only a successful reply reaches handler.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add(first, firstValue);
  command->add(second, secondValue);
  command->setSuccessCallback(CCCallFuncO::create(this, handler, nullptr));
  command->doSend();
}

void TKGlobalActivityController::initTrainOderData() {
  sendActivity("action", "getUserActivityData", "activitykey", "TrainOrderActivity",
               callfuncO_selector(TKGlobalActivityController::onGetTrainOrderActivityData));
}

void TKGlobalActivityController::initContributeData() {
  sendActivity("action", "getUserActivityData", "activitykey", "ContributeActivity",
               callfuncO_selector(TKGlobalActivityController::onGetContributeActivityData));
}

void TKGlobalActivityController::initMateDate() {
  // The mate request puts "activitykey" before "action", unlike the train-order and contribution
  // requests.
  sendActivity("activitykey", "AnimalMateActivity", "action", "getUserActivityData",
               callfuncO_selector(TKGlobalActivityController::onGetMateDate));
}

void TKGlobalActivityController::getTrainOrderRankList(std::string activityKey) {
  sendActivity("activitykey", activityKey.c_str(), "action", "getRankLists",
               callfuncO_selector(TKGlobalActivityController::onGetTrainOrderRankList));
}

void TKGlobalActivityController::requestFbInviteData() {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/FacebookFeedActivity");
  command->add("action", "getUserActivityData");
  command->setSuccessCallback(CCCallFuncO::create(
      this, callfuncO_selector(TKGlobalActivityController::onGetFbInviteActivityData), nullptr));
  command->doSend();
}

void TKGlobalActivityController::doInviteAction(std::string ids) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/FacebookFeedActivity");
  command->add("uidList", ids);
  command->add("action", "sendRequest");
  command->doSend();
  // Invited ids are added locally after sending; a later invite reply with "sendToday" replaces
  // this list.
  m_sendToday = m_sendToday.empty() ? ids : m_sendToday + "," + ids;
}

// -- invitation flow -------------------------------------------------------------

void TKGlobalActivityController::initFbInviteData() {
  // Asks for invite data at once with whatever friend data is loaded; when logged into Facebook,
  // it also refreshes the friend list and waits for the connect result.
  onGetFriendListNotified(nullptr);
  if (TKUtilies::fbIsLogin()) {
    TKUtilies::getFBMeAndFriendList();
    CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
    center->removeObserver(this, kConnectResult);  // one registration, however many logins
    center->addObserver(
        this, callfuncO_selector(TKGlobalActivityController::onFBConnectResultNotified),
        kConnectResult, nullptr);
  }
}

void TKGlobalActivityController::onFBConnectResultNotified(CCObject* object) {
  // Unregisters first, so each registration handles one connect result.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kConnectResult);
  TKGameController::shared()->sendBindAndFriendCommand(
      object,
      CCCallFuncO::create(this, callfuncO_selector(TKGlobalActivityController::onFBFriendSuccess),
                          nullptr));
}

void TKGlobalActivityController::onFBFriendSuccess(CCObject*) {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // Removing before adding keeps one registration, however often this succeeds.
  center->removeObserver(this, kFriendListLoaded);
  center->addObserver(this,
                      callfuncO_selector(TKGlobalActivityController::onGetFriendListNotified),
                      kFriendListLoaded, nullptr);
  TKGameController::shared()->doLoadFriendData(false);
}

void TKGlobalActivityController::onGetFriendListNotified(CCObject*) {
  requestFbInviteData();
  // The friend-list observer is one-shot, so later friend loads do not request invite data again.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kFriendListLoaded);
}

// -- replies -------------------------------------------------------------------

void TKGlobalActivityController::clearEventArrays() {
  // Only the train-order and contribution arrays are cleared; the invite and mate arrays keep
  // their contents.
  for (CCArray* array :
       {m_tierRewards, m_tierThresholds, m_claimedThresholds, m_rankRows, m_rankRewards,
        m_rankBrackets}) {
    array->removeAllObjects();
  }
}

void TKGlobalActivityController::readRankListAll(CCDictionary* event) {
  // Without "rankListAll", the stored rank info, rank and rows stay as they were.
  CCDictionary* all = dictAt(event, "rankListAll");
  if (all == nullptr) return;
  CCDictionary* mine = dictAt(all, "myRankInfo");
  keep(m_myRankInfo, mine);
  // A missing myRankInfo clears the stored info but keeps m_myRank.
  if (mine != nullptr) m_myRank = intAt(mine, "rank");
  // Rows are appended; the handlers clear them beforehand through clearEventArrays.
  appendRows(dictAt(all, "rankList"), m_rankRows);
}

void TKGlobalActivityController::clearClaimFlags() {
  // A train-order event's reply says what of it was taken: the flags a
  // contribution read before left (its "contributed", rank and taken
  // flags) do not stand for it.
  m_allAwardTaken = false;
  m_contributed = 0;
  m_rankAwardTaken = 0;
  m_myRank = 0;
}

void TKGlobalActivityController::onGetTrainOrderActivityData(CCObject* result) {
  CCDictionary* event = dictAt(dataOf(result), "TrainOrderActivity");
  if (event == nullptr) return;
  // Cleared before reading, so a missing key in this reply cannot leave a contribution's claim
  // state behind.
  clearClaimFlags();
  m_endTime = intAt(event, "endTime");
  m_awardEndTime = intAt(event, "awardEndTime");
  clearEventArrays();
  splitPairs(dictAt(event, "awardSelf"), m_tierThresholds, m_tierRewards);
  splitPairs(dictAt(event, "awardRank"), m_rankBrackets, m_rankRewards);
  // "userAward" is a comma-separated list of claimed thresholds, e.g. "10,20".
  CommUtil::strToCCArray(textAt(event, "userAward"), ",", m_claimedThresholds);
  m_allAward = textAt(event, "awardAll");
  m_allAwardLimit = intAt(event, "awardAllLimit");
  m_allTotalPoints = intAt(event, "totalPoints");
  m_userNum = intAt(event, "userNum");
  if (intAt(event, "userAwardAll") == 1) m_allAwardTaken = true;
  // A player who delivered took part: the all-players reward is theirs once
  // the goal is reached, and the place's reward after the run.
  if (m_userNum > 0) m_contributed = 1;
  m_rankAwardTaken = intAt(event, "userRankAward");
  m_myRankReward = textAt(event, "rankAward");
  readRankListAll(event);
}

void TKGlobalActivityController::onGetContributeActivityData(CCObject* result) {
  CCDictionary* event = dictAt(dataOf(result), "ContributeActivity");
  if (event == nullptr) return;
  m_endTime = intAt(event, "endTime");
  m_awardEndTime = intAt(event, "awardEndTime");
  clearEventArrays();
  splitPairs(dictAt(event, "awardSelf"), m_tierThresholds, m_tierRewards);
  splitPairs(dictAt(event, "awardRank"), m_rankBrackets, m_rankRewards);
  const std::string claimed = textAt(event, "userAward");
  // Taking part comes from a non-empty userAward other than "0"; this handler sets m_contributed
  // but does not clear it.
  if (!claimed.empty() && claimed != "0") m_contributed = 1;
  CommUtil::strToCCArray(claimed, ",", m_claimedThresholds);
  m_allAward = textAt(event, "awardAll");
  m_allAwardLimit = intAt(event, "awardAllLimit");
  m_allTotalPoints = intAt(event, "totalPoints");
  m_userNum = intAt(event, "userNum");
  if (intAt(event, "userAwardAll") == 1) m_allAwardTaken = true;
  m_rankAwardTaken = intAt(event, "userRankAward");
  m_myRankReward = textAt(event, "rankAward");
  // Only the contribution event carries the item to hand in and its reward.
  m_activityItem = intAt(event, "activityItem");
  m_activityItemAwardId = intAt(event, "activityItemAwardId");
  m_activityItemAwardNum = intAt(event, "activityItemAwardNum");
  readRankListAll(event);
}

void TKGlobalActivityController::onGetMateDate(CCObject* result) {
  CCDictionary* event = dictAt(dataOf(result), "AnimalMateActivity");
  if (event == nullptr) return;
  m_mateEndTime = intAt(event, "endTime");
  m_mateAwardEndTime = intAt(event, "awardEndTime");
  m_mateRankRewardState = intAt(event, "userRankAward");
  // The mate lists are rebuilt on each reply.
  m_mateRankRows->removeAllObjects();
  m_mateRankBounds->removeAllObjects();
  m_mateRankRewards->removeAllObjects();
  splitPairs(dictAt(event, "awardRank"), m_mateRankBounds, m_mateRankRewards);
  if (CCDictionary* album = dictAt(event, "albumPlayers")) {
    if (TKGameSession* session = TKGameObjectManager::shared()->getSession()) {
      // Album players are handed to the session, not kept here.
      session->addAlbumPlayer(album);
    }
  }
  CCDictionary* all = dictAt(event, "rankListAll");
  // Without "rankListAll", the stored mate rank info and score stay as they were.
  if (all == nullptr) return;
  CCDictionary* mine = dictAt(all, "myRankInfo");
  keep(m_mateMyRankInfo, mine);
  if (mine != nullptr) m_mateMyScore = intAt(mine, "score");
  appendRows(dictAt(all, "rankList"), m_mateRankRows);
}

void TKGlobalActivityController::onGetTrainOrderRankList(CCObject* result) {
  CCDictionary* data = dataOf(result);
  if (data == nullptr) return;
  m_allTotalPoints = intAt(data, "totalPoints");
  m_rankRows->removeAllObjects();
  appendRows(dictAt(data, "rankList"), m_rankRows);
  CCDictionary* mine = dictAt(data, "myRankInfo");
  keep(m_myRankInfo, mine);
  // Records when this list arrived.
  m_rankListTime = CommUtil::getCurrentTime();
  const int rank = intAt(mine, "rank");
  unsigned int below = 0;
  // Finds the first bracket at or above the rank. Brackets 1, 3, 10 with rank 5 stop at index 2. A
  // non-string bracket also stops the search.
  for (; below < m_rankBrackets->count(); ++below) {
    auto* bracket = dynamic_cast<CCString*>(m_rankBrackets->objectAtIndex(below));
    if (bracket == nullptr || CommUtil::toInt(bracket->getCString()) >= rank) break;
  }
  // A rank past every bracket leaves m_myRankReward unchanged.
  if (below < m_rankBrackets->count() && below < m_rankRewards->count()) {
    if (auto* reward = dynamic_cast<CCString*>(m_rankRewards->objectAtIndex(below))) {
      m_myRankReward = reward->getCString();
    }
  }
  // Listeners get the reply's data dictionary.
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(kRankListSuccess, data);
}

void TKGlobalActivityController::onGetFbInviteActivityData(CCObject* result) {
  CCDictionary* data = dataOf(result);
  // Only a reply with code 1 is read.
  if (data == nullptr || !has(data, "code") || intAt(data, "code") != 1) return;
  m_endTime = intAt(data, "endTime");
  // m_endTime is overwritten either way, but only a future end sets the flags; a past one does not
  // clear flags set earlier.
  if (m_endTime > CommUtil::getCurrentTime()) {
    m_hasActivity = true;
    m_hasFbInviteActivity = true;
  }
  m_tierRewards->removeAllObjects();
  m_tierThresholds->removeAllObjects();
  m_claimedThresholds->removeAllObjects();
  m_inviteSuccesses->removeAllObjects();
  splitPairs(dictAt(data, "awardDef"), m_tierThresholds, m_tierRewards);
  // Claimed tiers come as the values of "getAward".
  appendTexts(dictAt(data, "getAward"), m_claimedThresholds);
  if (CCDictionary* successes = dictAt(data, "successList")) {
    CCDictElement* element = nullptr;
    // Success entries are copied as they are, whatever their type.
    CCDICT_FOREACH(successes, element) { m_inviteSuccesses->addObject(element->getObject()); }
  }
  // Without "sendToday", the locally kept invite list stands.
  if (has(data, "sendToday")) m_sendToday = textAt(data, "sendToday");
}

}  // namespace TillKeep

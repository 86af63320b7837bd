/*
 * Keeps the windmill friend-help record sent by the server and turns it, together with the
 * social-network friend list, into the dialogs' rows and the server's "BigPinwheel" actions. start
 * stores the record, clears the lists of the previous record and asks for friend names; the name
 * answer arrives later by notification, and parseFriendArr can build the game friends only after
 * it. Collecting and sending change local state at once, and a TKCommandUndo attached to each
 * request restores that state if the server refuses. Reward flights are tracked in a static map
 * keyed by the reward dictionary, so a server reply can arrive before or after the flight lands.
 */
#include "Controller/TKWinnowerController.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKFacebookRequestResult.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"

using namespace engine2d;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// Notification names for the social network's answers: the friend-list result (observed by
// askFBNames) and the invitation result (observed by doInviteAct).
constexpr const char* kConnectResult = "MFBFBConnectResult";
constexpr const char* kRequestResult = "MFBRequestResult";
// Seconds between refresh requests, passed to the scheduler by start.
constexpr float kRefreshInterval = 1800.0f;
// 24 hours in seconds, added to now in doSendAllAct; for example, a send at 1000 blocks that
// friend until 87400.
constexpr int kSendWait = 86400;
// The most ids parseInviteViewData marks for invitation.
constexpr int kInviteLimit = 50;
// canSend lets a friend whose reserve value is above this be sent to even after the end time.
constexpr int kReserveAlwaysSends = 246;

// The integer of a value kept as text or number; 0 for anything else.
int intOf(CCObject* value) {
  // Text goes through atoi, so "12abc" gives 12 and any non-numeric text gives 0.
  if (auto* text = dynamic_cast<CCString*>(value)) return std::atoi(text->getCString());
  if (auto* number = dynamic_cast<CCInteger*>(value)) return number->getValue();
  return 0;
}

// A missing key, or a null dictionary, gives 0 and does not fail.
int intAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? intOf(dict->objectForKey(key)) : 0;
}

// Numbers are written in decimal, so an id kept as CCInteger compares equal to the same id kept as
// text.
std::string textOf(CCObject* value) {
  if (auto* text = dynamic_cast<CCString*>(value)) return text->getCString();
  if (auto* number = dynamic_cast<CCInteger*>(value)) return std::to_string(number->getValue());
  return std::string();
}

std::string textAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? textOf(dict->objectForKey(key)) : std::string();
}

// Swaps a retained member: the new value is retained before the old one is released, so passing
// the member's own object does not free it, and passing null just lets go of the old object.
template <class T>
void keep(T*& member, T* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(member);
  member = value;
}

// Returns null for an index out of range or an element that is not a TKWinnowerPlayer, so the
// loops below can skip foreign entries.
TKWinnowerPlayer* recordAt(CCArray* list, unsigned int index) {
  return list != nullptr && index < list->count()
             ? dynamic_cast<TKWinnowerPlayer*>(list->objectAtIndex(index))
             : nullptr;
}

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* activePlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// Null for a missing result, missing data or a "BigPinwheel" entry that is not a dictionary; every
// reply handler below depends on this.
CCDictionary* pinwheelOf(TKNetResult* result) {
  CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
  return data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("BigPinwheel")) : nullptr;
}

// One collection in flight: what the reward credited and what the server said.
struct Collect {
  // Item id and quantity credited, and whether the reward is cash (it has a "points" key).
  std::string item;
  int count = 0;
  bool cash = false;
  // landed is set when the flight ends and refused by the server's refusal; the order of the two
  // decides who adjusts the cash.
  bool landed = false;
  bool refused = false;
  // -1 until the reply carries a "points" figure.
  int serverPoints = -1;
};

// Flight state keyed by reward dictionary address. Entries are added by giveWinnowerReward and
// removed by rewardbackFunc on landing or by FlightEnd's destructor, whichever comes first.
std::map<void*, std::shared_ptr<Collect>>& flights() {
  static std::map<void*, std::shared_ptr<Collect>> s_flights;
  return s_flights;
}

// The end of one reward flight: holds the reward for as long as the flight
// (its callback action) lives and hands it to the controller on landing.
class FlightEnd : public CCObject {
 public:
  // Retains the reward, so the map key's address stays valid while this object lives.
  explicit FlightEnd(CCDictionary* reward) : m_reward(reward) { m_reward->retain(); }
  ~FlightEnd() override {
    // Erasing here covers a flight that is torn down without landing, so the map never holds a
    // stale address.
    flights().erase(m_reward);
    m_reward->release();
  }
  // Target of the flight's CCCallFuncND; the reward pointer is the one the action was built with.
  void land(CCNode* node, void* reward) {
    TKWinnowerController::shared()->rewardbackFunc(node, reward);
  }

 private:
  CCDictionary* m_reward;
};

// The player's cash becomes the server's figure.
void takePoints(int serverPoints) {
  // Only acts when a server figure is known (>= 0) and differs from local points; it passes local
  // minus server, for example 20 when points are 120 and the server says 100.
  TKPlayer* me = activePlayer();
  if (me != nullptr && serverPoints >= 0 && me->points != serverPoints) {
    me->updateCashAndCoin(me->points - serverPoints, 0);
  }
}

}  // namespace

// Built on first call and kept for the life of the process; the sendable list made in the
// constructor is reused for every start.
TKWinnowerController* TKWinnowerController::shared() {
  static TKWinnowerController* s_instance = new TKWinnowerController();
  return s_instance;
}

TKWinnowerController::TKWinnowerController() {
  m_sendableList = CCArray::create();
  m_sendableList->retain();
}

// -- the record ---------------------------------------------------------------

void TKWinnowerController::start(CCDictionary* record) {
  // A null record or another channel leaves every list and the tick as they were.
  if (record == nullptr || !SNSPlatform::shared()->isGoogleOrIosChannal()) return;
  // Drops the previous lists and the tick first. The social-network names are dropped too, so
  // askFBNames below asks again.
  stop();
  m_receivedToday = intAt(record, "tint_a");
  m_dailyLimit = intAt(record, "dailyLimit");
  m_endTime = intAt(record, "endTime");
  const int steps = intAt(record, "tint_b");
  // Guarded so INT_MAX does not overflow; "tint_b" 2 gives level 3.
  m_level = steps < INT_MAX ? steps + 1 : INT_MAX;
  keep(m_sendTimes, dynamic_cast<CCDictionary*>(record->objectForKey("sendList")));
  takeInvited(record);
  m_sendItem = textAt(record, "sendItem");
  // A record with no or empty "sendItem" falls back to the default item.
  if (m_sendItem.empty()) m_sendItem = "100020";
  m_askedForHelp = !textAt(record, "str_a").empty();
  parseReceiveData(record->objectForKey("receiveList"));
  TKPlayer* me = activePlayer();
  // The daily static counters are zeroed when there is no player or the last login was on another
  // day.
  if (me == nullptr || !CommUtil::isInSameDay(me->lastLoginTime)) {
    TKStaticData::shared()->setInt("winnowerFeed", 0);
    TKStaticData::shared()->setInt("winnowerRefresh", 0);
  }
  askFBNames();
  // The refresh tick runs only while send times are known; each refresh calls start again, which
  // unschedules and reschedules it.
  if (m_sendTimes != nullptr && m_sendTimes->count() > 0) {
    scheduler()->scheduleSelector(schedule_selector(TKWinnowerController::onGameTick), this,
                                  kRefreshInterval, false);
    m_tickScheduled = true;
  }
}

bool TKWinnowerController::askFBNames() {
  // Returns false while names are already held or the player is not logged in.
  if (m_fbFriends != nullptr || !TKUtilies::fbIsLogin()) return false;
  // Asked again even while an earlier question is open: the network posts
  // nothing for a request that failed, so that one may never be answered.
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKWinnowerController::onFBConnectResultNotified), kConnectResult,
      nullptr);
  // Cleared by onFBConnectResultNotified when it removes the observer.
  m_observingConnect = true;
  TKUtilies::getFBMeAndFriendList();
  return true;
}

void TKWinnowerController::stop() {
  // Each keep with null releases the member and leaves it null, which the getters report as
  // absent.
  keep<CCDictionary>(m_sendTimes, nullptr);
  keep<CCArray>(m_receiveList, nullptr);
  keep<CCArray>(m_invitedFriends, nullptr);
  keep<CCArray>(m_fbFriends, nullptr);
  keep<CCArray>(m_gameFriends, nullptr);
  keep<CCArray>(m_noFriends, nullptr);
  keep<CCArray>(m_inviteIds, nullptr);
  // Unscheduling a selector that is not scheduled is harmless here, so stop can run before any
  // start.
  scheduler()->unscheduleSelector(schedule_selector(TKWinnowerController::onGameTick), this);
  m_tickScheduled = false;
}

void TKWinnowerController::parseReceiveData(CCObject* receiveList) {
  // Anything but a dictionary keeps the receive list as stop left it (null).
  auto* entries = dynamic_cast<CCDictionary*>(receiveList);
  if (entries == nullptr) return;
  CCArray* list = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(entries, element) {
    TKWinnowerPlayer* record = TKWinnowerPlayer::create();
    // Keys are game user ids as text; a non-dictionary entry still gives a record, with only its
    // id set.
    record->gameuid = std::atoi(element->getStrKey());
    if (auto* entry = dynamic_cast<CCDictionary*>(element->getObject())) {
      record->winnowerState = intAt(entry, "status");
      record->winnowerTime = intAt(entry, "time");
      record->facebookId = textAt(entry, "facebookId");
    }
    list->addObject(record);
  }
  keep(m_receiveList, list);
}

// Asks the server for the player's windmill record; `back` takes the reply.
void TKWinnowerController::requestRecord(SEL_CallFuncO back) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "BigPinwheel");
  command->add("action", "getUserActivityData");
  command->setSuccessCallback(CCCallFuncO::create(this, back, nullptr));
  command->doSend();
}

void TKWinnowerController::onGameTick(float) {
  // No refresh while logged out; the tick stays scheduled and tries again next interval.
  if (!TKUtilies::fbIsLogin()) return;
  requestRecord(callfuncO_selector(TKWinnowerController::getDataBack));
}

void TKWinnowerController::getDataBack(CCObject* result) {
  // Any usable record replaces the whole state through start, including the send times and the
  // tick.
  if (CCDictionary* record = pinwheelOf(dynamic_cast<TKNetResult*>(result))) start(record);
}

void TKWinnowerController::takeInvited(CCDictionary* record) {
  CCArray* invited = CCArray::create();
  // Only the values of "str_d" are kept, in the dictionary's iteration order; without "str_d" the
  // invited list becomes empty.
  if (auto* str_d = dynamic_cast<CCDictionary*>(record->objectForKey("str_d"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(str_d, element) { invited->addObject(element->getObject()); }
  }
  keep(m_invitedFriends, invited);
}

void TKWinnowerController::onInviteResultNotified(CCObject* result) {
  // One answer per invitation: the observer goes before the result is read, and doInviteAct adds
  // it again.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRequestResult);
  m_observingInvite = false;
  auto* sent = dynamic_cast<CCInteger*>(result);
  // Only an integer 1 counts as sent; anything else ends here without asking the server.
  if (sent == nullptr || sent->getValue() != 1) return;
  requestRecord(callfuncO_selector(TKWinnowerController::getInvitedBack));
}

void TKWinnowerController::getInvitedBack(CCObject* result) {
  CCDictionary* record = pinwheelOf(dynamic_cast<TKNetResult*>(result));
  if (record == nullptr) return;
  takeInvited(record);
  NotifyUtil::shared()->postNotification("WinnowerChanged");
}

void TKWinnowerController::onFBConnectResultNotified(CCObject* result) {
  // Removed first so one observation matches one askFBNames; a result of the wrong type leaves the
  // names absent until the next ask.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kConnectResult);
  m_observingConnect = false;
  auto* answer = dynamic_cast<TKFacebookRequestResult*>(result);
  if (answer == nullptr) return;
  keep<CCArray>(m_fbFriends, nullptr);
  // New names: the game friends are matched against them again on the next
  // parse (a list built before they came would stay empty).
  keep<CCArray>(m_gameFriends, nullptr);
  m_ownFBName = answer->getUserName();
  if (m_ownFBName.empty()) {
    TKPlayer* me = activePlayer();
    // Without a name the player's game id is used, or "0" when there is no active player.
    m_ownFBName = std::to_string(me != nullptr ? me->gameuid : 0);
  }
  CCArray* friends = CCArray::create();
  for (const _TKFriendInfoEntity& entry : answer->getFriendList()) {
    CCDictionary* row = CCDictionary::create();
    row->setObject(CCString::create(entry.getUid()), "id");
    row->setObject(CCString::create(entry.getUserName()), "alias");
    friends->addObject(row);
  }
  keep(m_fbFriends, friends);
  // "WINNOWER" goes out before "WinnowerNamesLoaded", so listeners on the second see the lists
  // already replaced.
  NotifyUtil::shared()->postNotification("WINNOWER", CCString::create("1"));
  NotifyUtil::shared()->postNotification("WinnowerNamesLoaded");
}

// -- lists --------------------------------------------------------------------

std::string TKWinnowerController::getFBName(std::string socialId) {
  // Linear scan over the friend rows; the first row with an equal id wins.
  if (m_fbFriends == nullptr) return std::string();
  for (unsigned int i = 0; i < m_fbFriends->count(); ++i) {
    auto* row = dynamic_cast<CCDictionary*>(m_fbFriends->objectAtIndex(i));
    if (row != nullptr && textAt(row, "id") == socialId) return textAt(row, "alias");
  }
  return std::string();
}

void TKWinnowerController::parseFriendArr() {
  // Built once the social network's names are in: before that every friend
  // would be left out and every receive record dropped for want of a name.
  if (m_gameFriends != nullptr || m_fbFriends == nullptr) return;
  CCArray* friends = CCArray::create();
  // Every entry here is a session player known to the social network under a name; players without
  // a name are left out.
  TKGameSession* s = session();
  CCArray* players = s != nullptr ? s->snsFriendList : nullptr;
  for (unsigned int i = 0; players != nullptr && i < players->count(); ++i) {
    auto* player = dynamic_cast<TKPlayer*>(players->objectAtIndex(i));
    // A non-player entry ends the scan, so any players after it are not included.
    if (player == nullptr) break;
    const std::string name = getFBName(player->facebookId);
    if (name.empty()) continue;
    player->snsName = name;
    TKWinnowerPlayer* record = TKWinnowerPlayer::create();
    record->sendData(player);
    friends->addObject(record);
  }
  keep(m_gameFriends, friends);
  if (m_receiveList == nullptr) return;
  // Removals are collected first and made after the loop, so the indices stay valid while
  // iterating.
  std::vector<CCObject*> gone;
  for (unsigned int i = 0; i < m_receiveList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_receiveList, i);
    if (record == nullptr) continue;
    // A receive record missing its social id takes it from the session by game id before the name
    // check.
    if (record->facebookId.empty() && s != nullptr) {
      record->facebookId = s->getFacebookId(record->gameuid);
    }
    if (getFBName(record->facebookId).empty()) gone.push_back(record);
  }
  for (CCObject* record : gone) m_receiveList->removeObject(record);
}

void TKWinnowerController::parseTableViewData(CCArray* out) {
  parseFriendArr();
  // The sendable list is rebuilt on every call, even when `out` is null.
  m_sendableList->removeAllObjects();
  if (out == nullptr) return;
  const int now = CommUtil::getCurrentTime();
  std::vector<TKWinnowerPlayer*> waiting;
  for (unsigned int i = 0; m_receiveList != nullptr && i < m_receiveList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_receiveList, i);
    // Status 1 marks a waiting help; these rows go first, in receive-list order.
    if (record != nullptr && record->winnowerState == 1) {
      waiting.push_back(record);
      out->addObject(record);
    }
  }
  for (unsigned int i = 0; m_gameFriends != nullptr && i < m_gameFriends->count(); ++i) {
    TKWinnowerPlayer* friendRecord = recordAt(m_gameFriends, i);
    // A null friend record ends the loop, as in parseFriendArr.
    if (friendRecord == nullptr) break;
    TKWinnowerPlayer* match = nullptr;
    for (TKWinnowerPlayer* w : waiting) {
      if (w->gameuid == friendRecord->gameuid) {
        match = w;
        break;
      }
    }
    // A friend with a waiting help is always sendable. Its mark also needs its own time passed;
    // with now 1000, send time 900 and help time 950 it is marked.
    if (match != nullptr) {
      match->sendData(friendRecord);
      const int sendTime = getSendTime(match->gameuid);
      // "until - now < 1" read as "until <= now": no overflow for any time.
      match->winnowerFlag = (sendTime == 0 || sendTime <= now) && match->winnowerTime <= now &&
                            canSend(match->reserveValue2);
      m_sendableList->addObject(match);
      continue;
    }
    // A friend without a waiting help is shown always, but is sendable only when no send time is
    // held or it has passed. Send time 1100 at now 1000 shows the row unmarked and not sendable.
    TKWinnowerPlayer* row = TKWinnowerPlayer::create();
    row->sendData(friendRecord);
    const int sendTime = getSendTime(row->gameuid);
    if (sendTime == 0 || sendTime <= now) {
      if (canSend(row->reserveValue2)) row->winnowerFlag = true;
      m_sendableList->addObject(row);
    }
    out->addObject(row);
  }
}

void TKWinnowerController::parseCheckViewData(CCArray* out) {
  parseFriendArr();
  // Nothing is appended until the names have arrived and the game friends exist.
  if (out != nullptr && m_gameFriends != nullptr) out->addObjectsFromArray(m_gameFriends);
}

void TKWinnowerController::parseInviteViewData(CCArray* out) {
  if (out == nullptr) return;
  // Rows already in `out` are marked as well as the non-playing friends appended here.
  if (m_noFriends != nullptr) out->addObjectsFromArray(m_noFriends);
  // Earlier marks are dropped. With 60 rows the first 50 get marked and their ids added; the rest
  // keep whatever flag they had.
  if (m_inviteIds != nullptr) m_inviteIds->removeAllObjects();
  for (unsigned int i = 0; i < out->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(out, i);
    if (record == nullptr) continue;
    // The list is created by the first addToInviteData, so the limit check can only be reached
    // once it exists.
    if (m_inviteIds != nullptr && m_inviteIds->count() >= static_cast<unsigned int>(kInviteLimit)) {
      continue;
    }
    record->winnowerFlag = true;
    addToInviteData(record->facebookId);
  }
}

// -- send times and marks -------------------------------------------------------

int TKWinnowerController::getSendTime(int gameUid) {
  if (m_sendTimes == nullptr) return 0;
  // Keys are game ids as text; a missing or non-numeric entry gives 0, read as "no wait".
  return intOf(m_sendTimes->objectForKey(std::to_string(gameUid)));
}

void TKWinnowerController::addSendPlayer(int gameUid, int time) {
  if (m_sendTimes == nullptr) return;
  // Stored as text, matching the server's "sendList" values.
  m_sendTimes->setObject(CCString::create(std::to_string(time)), std::to_string(gameUid));
}

void TKWinnowerController::removeSendPlayer(int gameUid) {
  if (m_sendTimes == nullptr) return;
  m_sendTimes->removeObjectForKey(std::to_string(gameUid));
}

TKWinnowerPlayer* TKWinnowerController::receiveRecord(int gameUid) {
  for (unsigned int i = 0; m_receiveList != nullptr && i < m_receiveList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_receiveList, i);
    if (record != nullptr && record->gameuid == gameUid) return record;
  }
  return nullptr;
}

void TKWinnowerController::refreshReceiveData(int gameUid, int status) {
  TKWinnowerPlayer* record = receiveRecord(gameUid);
  if (record == nullptr) return;
  // Only the state before the first change is remembered, so repeated marking keeps the original
  // for a refusal to restore.
  if (m_receiveBefore.count(gameUid) == 0) {
    m_receiveBefore[gameUid] = {gameUid, record->winnowerState, record->winnowerTime};
  }
  record->winnowerState = status;
  // Time 0 makes canReceivePoint false for this record until the server record is taken again.
  record->winnowerTime = 0;
}

void TKWinnowerController::refreshSendAllData(int gameUid, bool mark) {
  // All matching sendable records get the mark, not only the first.
  for (unsigned int i = 0; i < m_sendableList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_sendableList, i);
    if (record != nullptr && record->gameuid == gameUid) record->winnowerFlag = mark;
  }
}

int TKWinnowerController::getSendAllDataCnt() {
  int count = 0;
  for (unsigned int i = 0; i < m_sendableList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_sendableList, i);
    if (record != nullptr && record->winnowerFlag) ++count;
  }
  return count;
}

// -- rules ------------------------------------------------------------------------

bool TKWinnowerController::canSend(int reserve2) {
  // The end time is inclusive: at now equal to it sending is still allowed.
  return CommUtil::getCurrentTime() <= m_endTime || reserve2 > kReserveAlwaysSends;
}

bool TKWinnowerController::canReceivePoint(TKWinnowerPlayer* record) {
  if (record == nullptr) return false;
  // The help's time must still be in the future, and today's count must be below the limit; with
  // limit 5 and 5 received it is false.
  return record->winnowerState == 1 && record->winnowerTime > CommUtil::getCurrentTime() &&
         m_receivedToday < m_dailyLimit;
}

int TKWinnowerController::getCanReceivePointCnt() {
  int count = 0;
  TKGameSession* s = session();
  for (unsigned int i = 0; m_receiveList != nullptr && i < m_receiveList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_receiveList, i);
    // Counts by the session's social id, whereas canReceive needs a known name; the two can differ
    // before names arrive.
    if (canReceivePoint(record) && s != nullptr && !s->getFacebookId(record->gameuid).empty()) {
      ++count;
    }
  }
  return count;
}

bool TKWinnowerController::canReceive() {
  for (unsigned int i = 0; m_receiveList != nullptr && i < m_receiveList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_receiveList, i);
    if (record != nullptr && !getFBName(record->facebookId).empty() && canReceivePoint(record)) {
      return true;
    }
  }
  return false;
}

// -- actions ------------------------------------------------------------------------

void TKWinnowerController::sendPinwheel(const char* action, CCObject* list, TKCommandUndo* undo) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BigPinwheel");
  command->add("action", action);
  command->add("fgameuidlist", list);
  // The undo is attached before sending, so its handlers cover this command's reply or refusal.
  if (undo != nullptr) undo->attachTo(command);
  command->doSend();
}

void TKWinnowerController::giveWinnowerReward(CCArray* gameUids, CCPoint from) {
  if (gameUids == nullptr || gameUids->count() == 0) return;
  TKGameSession* s = session();
  if (s == nullptr) return;
  // One send item per friend: three ids give a reward of three items.
  const int count = static_cast<int>(gameUids->count());
  CCDictionary* reward = s->createRewardDict(m_sendItem, count);
  auto collect = std::make_shared<Collect>();
  collect->item = m_sendItem;
  collect->count = count;
  // The reward's kind decides how a refusal is taken back: storage for items, cash only once
  // landed.
  collect->cash = reward->objectForKey("points") != nullptr;
  flights()[reward] = collect;

  // What the collection changed here, to take back on a refusal: the
  // counter and each record's status and time (as they were before the
  // dialog marked them collected).
  auto before = std::make_shared<std::vector<ReceiveBefore>>();
  CCArray* ids = CCArray::create();
  for (unsigned int i = 0; i < gameUids->count(); ++i) {
    // Ids may come as text or integers; intOf reads both and they are sent on as text.
    const int gameUid = intOf(gameUids->objectAtIndex(i));
    ids->addObject(CCString::create(std::to_string(gameUid)));
    // A state saved by refreshReceiveData is used and consumed; otherwise the record's current
    // state is taken.
    auto found = m_receiveBefore.find(gameUid);
    if (found != m_receiveBefore.end()) {
      before->push_back(found->second);
      m_receiveBefore.erase(found);
    } else if (TKWinnowerPlayer* record = receiveRecord(gameUid)) {
      before->push_back({gameUid, record->winnowerState, record->winnowerTime});
    }
  }

  // The reward is kept for the flight by its end.
  auto* end = new FlightEnd(reward);
  // The end is autoreleased; the callback action built below is what keeps it for the flight.
  end->autorelease();
  BuildingUtil::buildingCollect(
      nullptr, reward, CCCallFuncND::create(end, callfuncND_selector(FlightEnd::land), reward),
      true, from);

  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [this, collect, before, count](TKNetResult*) {
    collect->refused = true;
    // The counter is lowered by the friend count, never below 0.
    m_receivedToday = std::max(0, m_receivedToday - count);
    for (const ReceiveBefore& b : *before) {
      if (TKWinnowerPlayer* record = receiveRecord(b.gameUid)) {
        record->winnowerState = b.status;
        record->winnowerTime = b.time;
      }
    }
    if (!collect->cash) {
      // Package items were put into storage when the flight started.
      if (TKGameSession* gs = session()) gs->updatePackageItemCountById(collect->item, -collect->count);
    } else if (collect->landed) {
      // Cash is only taken back once landed; an unlanded flight is stopped from crediting by
      // refused.
      if (TKPlayer* me = activePlayer()) me->updateCashAndCoin(collect->count, 0);
    }
    NotifyUtil::shared()->postNotification("WINNOWER", CCString::create("1"));
    NotifyUtil::shared()->postNotification("WinnowerChanged");
  };
  undo->onReply = [this, collect](TKNetResult* reply) {
    CCDictionary* record = pinwheelOf(reply);
    if (record != nullptr && record->objectForKey("tint_a") != nullptr) {
      // The server's counter overrides the local one whenever the reply carries it.
      m_receivedToday = intAt(record, "tint_a");
    }
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (collect->cash && data != nullptr && data->objectForKey("points") != nullptr) {
      collect->serverPoints = intAt(data, "points");
      // Applied now if the flight has landed; otherwise rewardbackFunc applies it on landing, so
      // the server's figure lands after the credit in either order.
      if (collect->landed) takePoints(collect->serverPoints);
    }
  };
  sendPinwheel("receive", ids, undo);
}

void TKWinnowerController::rewardbackFunc(CCNode* node, void* reward) {
  // The entry is removed on landing; a missing entry still credits, as nothing marks it refused.
  auto found = flights().find(reward);
  std::shared_ptr<Collect> collect;
  if (found != flights().end()) {
    collect = found->second;
    flights().erase(found);
  }
  TKGameSession* s = session();
  if ((collect == nullptr || !collect->refused) && s != nullptr && reward != nullptr) {
    // Crediting lets go of the reward once; the flight's end keeps its own hold.
    static_cast<CCDictionary*>(reward)->retain();
    s->layerAddValueForPlayer(node, reward);
  }
  if (collect != nullptr) {
    collect->landed = true;
    // A refusal skips the server's figure, since onRefused has already taken the cash back.
    if (!collect->refused && collect->serverPoints >= 0) takePoints(collect->serverPoints);
  }
}

void TKWinnowerController::doSendAllAct() {
  CCDictionary* targets = CCDictionary::create();
  CCArray* ids = CCArray::create();
  const std::string ownId = TKStaticData::shared()->getFacebookUid();
  const int now = CommUtil::getCurrentTime();
  struct Before {
    TKWinnowerPlayer* record;
    bool hadTime;
    std::string time;
  };
  auto before = std::make_shared<std::vector<Before>>();
  // Only marked sendable records are sent; each is retained until the undo's onGone releases it.
  for (unsigned int i = 0; i < m_sendableList->count(); ++i) {
    TKWinnowerPlayer* record = recordAt(m_sendableList, i);
    if (record == nullptr || !record->winnowerFlag) continue;
    const std::string key = std::to_string(record->gameuid);
    CCObject* old = m_sendTimes != nullptr ? m_sendTimes->objectForKey(key) : nullptr;
    record->retain();
    // The old send time is saved as text, or recorded as absent, so a refusal can restore or
    // remove it.
    before->push_back({record, old != nullptr, textOf(old)});
    targets->setObject(CCString::create(ownId), key);
    // The mark is cleared and a send time 24 hours on is set before the reply, so a second call
    // sends nothing twice.
    refreshSendAllData(record->gameuid, false);
    addSendPlayer(record->gameuid, now + kSendWait);
    ids->addObject(CCString::create(record->facebookId));
  }
  // Nothing marked means no social request and no server command.
  if (before->empty()) return;
  const std::string message =
      m_ownFBName + TKLocalization::sharedLocalization()->getRawText("winnowerInfo3");
  TKUtilies::postFBSelectedFriendList(ids, message);

  TKCommandUndo* undo = TKCommandUndo::create();
  // A refusal restores each send time and marks the friend again.
  undo->onRefused = [this, before](TKNetResult*) {
    for (const Before& b : *before) {
      const std::string key = std::to_string(b.record->gameuid);
      if (m_sendTimes != nullptr) {
        if (b.hadTime) {
          m_sendTimes->setObject(CCString::create(b.time), key);
        } else {
          m_sendTimes->removeObjectForKey(key);
        }
      }
      refreshSendAllData(b.record->gameuid, true);
    }
    NotifyUtil::shared()->postNotification("WinnowerChanged");
  };
  undo->onReply = [this](TKNetResult* reply) {
    // The server's send times count over the ones guessed here.
    CCDictionary* record = pinwheelOf(reply);
    auto* sent = record != nullptr ? dynamic_cast<CCDictionary*>(record->objectForKey("sendList"))
                                   : nullptr;
    if (sent != nullptr && m_sendTimes != nullptr) {
      CCDictElement* element = nullptr;
      // Each sent friend's time from the server replaces the local guess; other entries are left
      // as they are.
      CCDICT_FOREACH(sent, element) {
        m_sendTimes->setObject(CCString::create(textOf(element->getObject())),
                               element->getStrKey());
      }
    }
  };
  // onGone balances the retains taken in the loop, however the command ends.
  undo->onGone = [before]() {
    for (const Before& b : *before) b.record->release();
  };
  sendPinwheel("sendall", targets, undo);
}

CCArray* TKWinnowerController::getFriendListDic() {
  // The empty array is autoreleased, so callers must retain it to keep it.
  return m_invitedFriends != nullptr ? m_invitedFriends : CCArray::create();
}

void TKWinnowerController::onGetFBAppFriendList(CCObject* result) {
  if (result == nullptr) return;
  auto* answer = dynamic_cast<TKFacebookRequestResult*>(result);
  if (answer == nullptr) return;
  if (m_noFriends == nullptr) {
    m_noFriends = CCArray::create();
    m_noFriends->retain();
  }
  // Appended without checking for ids already present; the list lives until stop.
  for (const _TKFriendInfoEntity& entry : answer->getFriendList()) {
    TKWinnowerPlayer* record = TKWinnowerPlayer::create();
    record->snsName = entry.getUserName();
    record->facebookId = entry.getUid();
    m_noFriends->addObject(record);
  }
}

void TKWinnowerController::addToInviteData(std::string socialId) {
  if (m_inviteIds == nullptr) {
    m_inviteIds = CCArray::create();
    m_inviteIds->retain();
  }
  m_inviteIds->addObject(CCString::create(socialId));
}

void TKWinnowerController::removeFormInviteData(std::string socialId) {
  if (m_inviteIds == nullptr) {
    m_inviteIds = CCArray::create();
    m_inviteIds->retain();
  }
  // Only the first equal id is removed; an absent id leaves the list unchanged.
  for (unsigned int i = 0; i < m_inviteIds->count(); ++i) {
    if (textOf(m_inviteIds->objectAtIndex(i)) == socialId) {
      m_inviteIds->removeObjectAtIndex(i);
      return;
    }
  }
}

void TKWinnowerController::doInviteAct() {
  TKLocalization* loc = TKLocalization::sharedLocalization();
  TKPlayer* me = activePlayer();
  const std::string message = std::string(loc->getRawText("inviteinfo")) +
                              loc->getRawText("MyGameIDTip") + ":" +
                              std::to_string(me != nullptr ? me->gameuid : 0);
  // The observer is added at most once while an answer is pending, and not when nothing is marked.
  if (m_inviteIds != nullptr && m_inviteIds->count() > 0 && !m_observingInvite) {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TKWinnowerController::onInviteResultNotified), kRequestResult,
        nullptr);
    m_observingInvite = true;
  }
  // The request is posted even when no ids are marked; the message ends with the player's game id,
  // or 0.
  TKUtilies::postFBSelectedFriendList(m_inviteIds, message);
  if (m_inviteIds == nullptr) return;
  // Whole ids are compared: an id that only contains an invited one stays.
  std::vector<std::string> invited;
  for (unsigned int i = 0; i < m_inviteIds->count(); ++i) {
    invited.push_back(textOf(m_inviteIds->objectAtIndex(i)));
  }
  if (m_noFriends != nullptr) {
    std::vector<CCObject*> gone;
    for (unsigned int i = 0; i < m_noFriends->count(); ++i) {
      TKWinnowerPlayer* record = recordAt(m_noFriends, i);
      if (record == nullptr) continue;
      for (const std::string& id : invited) {
        if (id == record->facebookId) {
          gone.push_back(record);
          break;
        }
      }
    }
    // Removal after the scan keeps indices valid; the marked ids are then cleared for the next
    // dialog.
    for (CCObject* record : gone) m_noFriends->removeObject(record);
  }
  m_inviteIds->removeAllObjects();
}

// -- per-level tables ------------------------------------------------------------------

int TKWinnowerController::getLevelUpCashNeed() {
  static const int kCash[] = {25, 100, 200, 400};
  // Levels 1 to 4 map to the table, for example level 3 needs 200; any other level gives 50.
  return m_level >= 1 && m_level <= 4 ? kCash[m_level - 1] : 50;
}

int TKWinnowerController::getLevelUpFriendNeed(int level) {
  static const int kFriends[] = {1, 2, 4, 7};
  // Unlike the cash and material tables, these two take the level as an argument; outside 1 to 4
  // it gives 5.
  return level >= 1 && level <= 4 ? kFriends[level - 1] : 5;
}

int TKWinnowerController::getLevelUpMaterialCnt() {
  static const int kMaterials[] = {1, 2, 5, 8};
  // Levels 1 to 4 use the table, for example level 2 gives 2; any other level gives 5.
  return m_level >= 1 && m_level <= 4 ? kMaterials[m_level - 1] : 5;
}

int TKWinnowerController::getLevelUpDailyLimit(int level) {
  static const int kLimits[] = {5, 10, 15, 20, 30};
  // Outside 1 to 5 the limit falls back to 5.
  return level >= 1 && level <= 5 ? kLimits[level - 1] : 5;
}

void TKWinnowerController::refreshDailyLimit() {
  static const int kNext[] = {10, 15, 20, 30};
  // Gives getLevelUpDailyLimit(level + 1), for example level 4 gets 30. From level 5 up it gives
  // 5, the fallback.
  m_dailyLimit = m_level >= 1 && m_level <= 4 ? kNext[m_level - 1] : 5;
}

}  // namespace TillKeep

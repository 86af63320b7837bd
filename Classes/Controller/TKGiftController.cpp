/*
 * Holds the gift lists read at login and sends every gift, building-gift and gear answer
 * optimistically. Each action first edits the local list or uid string, then attaches a
 * TKCommandUndo whose onRefused puts the edit back. removeAndSend is the common path for actions
 * that take one record out of a list by index. The start of the accept wait lives in acceptTime,
 * with the unanswered edits to it stacked in m_acceptChanges. This lets refusals arriving in any
 * order restore the right value, while replies settle their entry and take the server's time or
 * cash.
 */
#include "Controller/TKGiftController.h"

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"

namespace TillKeep {

using namespace engine2d;

namespace {

// Visits each value of a dictionary, or each element of an array in index order; any other object,
// or null, visits nothing.
void eachValue(CCObject* container, const std::function<void(CCObject*)>& visit) {
  if (auto* dict = dynamic_cast<CCDictionary*>(container)) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) { visit(element->getObject()); }
  } else if (auto* array = dynamic_cast<CCArray*>(container)) {
    for (unsigned int i = 0; i < array->count(); ++i) visit(array->objectAtIndex(i));
  }
}

// Gives "" when the record is null or the key is missing or not a CCString.
std::string textOf(CCDictionary* record, const char* key) {
  auto* text = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "";
}

// Keeps a comma-separated list: "" plus "a,b" gives "a,b", then plus "c" gives "a,b,c".
void appendUids(std::string& member, const std::string& uids) {
  member = member.empty() ? uids : member + "," + uids;
}

/// Takes back one appendUids of `uids` (the last such entry), whatever was
/// appended after it.
void removeUids(std::string& member, const std::string& uids) {
  // Whole match: member "a,b" and uids "a,b" leave "".
  if (member == uids) {
    member.clear();
    return;
  }
  // Trailing match: "x,a,b" minus "a,b" erases ",a,b" and leaves "x".
  const std::string tail = "," + uids;
  if (member.size() >= tail.size() &&
      member.compare(member.size() - tail.size(), tail.size(), tail) == 0) {
    member.erase(member.size() - tail.size());
    return;
  }
  // Middle match, searched from the end: in "x,a,b,y" the last ",a,b," starts at 1, and erasing
  // ",a,b" keeps the following comma, giving "x,y".
  std::size_t at = member.rfind(tail + ",");
  if (at != std::string::npos) {
    member.erase(at, tail.size());
  } else if (member.compare(0, uids.size() + 1, uids + ",") == 0) {
    member.erase(0, uids.size() + 1);
  }
}

// Splits "1,2,3" into an autoreleased CCArray of its comma-separated pieces.
CCArray* uidArray(const std::string& uids) {
  CCArray* list = CCArray::create();
  CommUtil::strToCCArray(uids, ",", list);
  return list;
}

// One record's GiftCmd: its date, its item, and a one-element uidList holding the record's
// gameuid; actionFirst decides whether "action" is added before the other fields or after them.
TKNetCommand* giftCommand(const char* action, CCDictionary* record, bool actionFirst) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GiftCmd");
  if (actionFirst) cmd->add("action", action);
  cmd->add("date", textOf(record, "date"));
  cmd->add("itemId", textOf(record, "itemId"));
  CCArray* uids = CCArray::create();
  uids->addObject(CCString::create(textOf(record, "gameuid")));
  cmd->add("uidList", uids);
  if (!actionFirst) cmd->add("action", action);
  return cmd;
}

// The friend is the record's gameuid and the timestamp is the record's "time".
TKNetCommand* gearCommand(const char* action, CCDictionary* record) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GearCmd");
  cmd->add("action", action);
  cmd->add("fgameuid", textOf(record, "gameuid"));
  cmd->add("timestamp", textOf(record, "time"));
  return cmd;
}

/// The reply's "acceptTime", when it holds one.
bool replyAcceptTime(TKNetResult* reply, int& out) {
  // Any missing level (reply, result data, key) or a non-string value returns false and leaves out
  // untouched.
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* text = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("acceptTime")) : nullptr;
  if (text == nullptr) return false;
  out = text->intValue();
  return true;
}

}  // namespace

// Made on the first call and not deleted in the code here.
TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}

TKGiftController::TKGiftController() {
  // All four lists exist from construction on and are retained here; the destructor releases them.
  for (CCArray** list : {&giftRecive, &giftRequest, &giftList, &conGiftList}) {
    *list = CCArray::create();
    (*list)->retain();
  }
}

TKGiftController::~TKGiftController() {
  CC_SAFE_RELEASE(giftRecive);
  CC_SAFE_RELEASE(giftRequest);
  CC_SAFE_RELEASE(giftList);
  CC_SAFE_RELEASE(conGiftList);
}

void TKGiftController::initData(CCDictionary* gifts) {
  // A null dictionary leaves every list, uid string and acceptTime as they were.
  if (gifts == nullptr) return;
  // Only these lists and uid strings are rebuilt; conGiftList is filled separately by
  // initConGiftData.
  giftList->removeAllObjects();
  giftRequest->removeAllObjects();
  giftRecive->removeAllObjects();
  giftSendUids.clear();
  giftRequestUids.clear();
  // Each giftList value is an item id; it becomes a one-key dictionary mapping that id to "1",
  // e.g. "305" gives {"305": "1"}. Non-string values are skipped.
  eachValue(gifts->objectForKey("giftList"), [this](CCObject* value) {
    auto* id = dynamic_cast<CCString*>(value);
    if (id == nullptr) return;
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create("1"), id->getCString());
    giftList->addObject(entry);
  });
  eachValue(gifts->objectForKey("giftRecive"), [this](CCObject* v) { giftRecive->addObject(v); });
  eachValue(gifts->objectForKey("giftRequest"), [this](CCObject* v) { giftRequest->addObject(v); });
  // String uids are joined in server order, e.g. "7", "9" give "7,9".
  eachValue(gifts->objectForKey("giftSendUids"), [this](CCObject* v) {
    if (auto* uid = dynamic_cast<CCString*>(v)) appendUids(giftSendUids, uid->getCString());
  });
  eachValue(gifts->objectForKey("giftRequestUids"), [this](CCObject* v) {
    if (auto* uid = dynamic_cast<CCString*>(v)) appendUids(giftRequestUids, uid->getCString());
  });
  // Only a server acceptTime replaces the local one. The pending changes are dropped with it, so a
  // later refusal finds no entry and cannot restore a start older than the server's.
  if (auto* self = dynamic_cast<CCDictionary*>(gifts->objectForKey("giftSelf"))) {
    if (auto* time = dynamic_cast<CCString*>(self->objectForKey("acceptTime"))) {
      acceptTime = time->intValue();
      m_acceptChanges.clear();
    }
  }
}

void TKGiftController::initConGiftData(CCDictionary* conGift) {
  if (conGift == nullptr) return;
  conGiftList->removeAllObjects();
  // Values of any type are copied as they are, in dictionary order.
  eachValue(conGift, [this](CCObject* v) { conGiftList->addObject(v); });
}

bool TKGiftController::canGetGift() {
  // With no received gift the wait does not matter.
  if (giftRecive->count() == 0) return false;
  // In 32 bits, as the wait's end is compared everywhere else.
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(acceptTime) + kGiftWait -
                                            static_cast<uint32_t>(CommUtil::getCurrentTime()));
  // Ready once the current time is past acceptTime + 43200. With acceptTime 1000, now 44201 gives
  // left -1, so true; now 44200 gives left 0, so false. The unsigned sum wraps instead of
  // overflowing, and the cast back yields the signed difference.
  return left < 0;
}

int TKGiftController::getAllGiftsCount() {
  int count = 0;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (session != nullptr) {
    CCDictionary* god = session->getgodReward();
    auto* created = god != nullptr ? dynamic_cast<CCString*>(god->objectForKey("create_time")) : nullptr;
    // The god reward adds one only when its create_time is earlier than the player's
    // lastLoginTime; a missing session, reward or player adds none.
    if (created != nullptr && me != nullptr && created->intValue() < me->lastLoginTime) ++count;
    if (CCDictionary* cards = session->getGiftCardReward()) count += static_cast<int>(cards->count());
  }
  // Received gifts always count, even without a session.
  return count + static_cast<int>(giftRecive->count());
}

void TKGiftController::doRequestAction(std::string uids, std::string gameuids, int itemId) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GiftCmd");
  cmd->add("action", "request");
  cmd->add("itemId", itemId);
  cmd->add("uidList", uidArray(uids));
  if (!gameuids.empty()) cmd->add("gameuidList", uidArray(gameuids));
  // The uids are marked as asked before the reply, so the screen sees them at once; a refusal
  // removes exactly this appended entry. gameuidList goes out only when non-empty.
  appendUids(giftRequestUids, uids);
  TKCommandUndo* undo = TKCommandUndo::create();
  // uids is captured by value, so the undo removes the same text that was appended even after this
  // call returns.
  undo->onRefused = [this, uids](TKNetResult*) { removeUids(giftRequestUids, uids); };
  undo->attachTo(cmd);
  cmd->doSend();
}

void TKGiftController::doSendAction(std::string uids, int itemId) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GiftCmd");
  cmd->add("itemId", itemId);
  cmd->add("uidList", uidArray(uids));
  cmd->add("action", "send");
  // Same optimistic marking as a request, in giftSendUids.
  appendUids(giftSendUids, uids);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [this, uids](TKNetResult*) { removeUids(giftSendUids, uids); };
  undo->attachTo(cmd);
  cmd->doSend();
}

bool TKGiftController::removeAndSend(CCArray* list, int index,
                                     const std::function<TKNetCommand*(CCDictionary*)>& build,
                                     const Undo& alsoUndo, const Undo& onReply) {
  // A negative index turns into a large unsigned value and fails this check, so nothing is removed
  // or sent.
  if (list == nullptr || static_cast<unsigned int>(index) >= list->count()) return false;
  CCObject* element = list->objectAtIndex(static_cast<unsigned int>(index));
  auto* record = dynamic_cast<CCDictionary*>(element);
  // A non-dictionary element, or a builder returning null, gets no command.
  TKNetCommand* cmd = record != nullptr ? build(record) : nullptr;
  if (cmd != nullptr) {
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(list);
    undo->keep(record);
    undo->onRefused = [list, record, index, alsoUndo](TKNetResult* result) {
      // The record is reinserted only if it is not already back. Its index is clamped to the
      // current count, since other removals may have shortened the list: index 5 in a list now of
      // 3 inserts at 3, the end.
      if (list->indexOfObject(record) == CC_INVALID_INDEX) {
        const unsigned int at = std::min(static_cast<unsigned int>(index), list->count());
        list->insertObject(record, at);
      }
      if (alsoUndo) alsoUndo(result);
    };
    undo->onReply = onReply;
    // The undo is attached before the record leaves the list and before the command is sent.
    undo->attachTo(cmd);
    list->removeObjectAtIndex(static_cast<unsigned int>(index));
    cmd->doSend();
    return true;
  }
  // An element that yields no command is still dropped, and the caller gets false.
  list->removeObjectAtIndex(static_cast<unsigned int>(index));
  return false;
}

void TKGiftController::doAcceptAction(int index, const Undo& alsoUndo) {
  // An out-of-range index does nothing.
  if (static_cast<unsigned int>(index) >= giftRecive->count()) return;
  // A non-dictionary entry is discarded without restarting the wait or sending anything.
  if (dynamic_cast<CCDictionary*>(giftRecive->objectAtIndex(index)) == nullptr) {
    giftRecive->removeObjectAtIndex(index);
    return;
  }
  // The wait restarts at the device clock before sending; change numbers this edit, so the refusal
  // and reply below act on exactly this entry.
  const int change = moveAcceptTime(CommUtil::getCurrentTime());
  removeAndSend(
      giftRecive, index, [](CCDictionary* record) { return giftCommand("accept", record, true); },
      [this, change, alsoUndo](TKNetResult* result) {
        undoAcceptTime(change);
        if (alsoUndo) alsoUndo(result);
      },
      [this, change](TKNetResult* reply) {
        settleAcceptTime(change);
        // The server's start of the wait counts over the screen's clock.
        int time = 0;
        if (replyAcceptTime(reply, time)) acceptTime = time;
      });
}

int TKGiftController::moveAcceptTime(int time) {
  // Numbers rise from 1. The first call returns 1 and saves the acceptTime it replaced, e.g. (1,
  // 1000).
  m_acceptChanges.push_back({++m_lastAcceptChange, acceptTime});
  acceptTime = time;
  return m_lastAcceptChange;
}

void TKGiftController::settleAcceptTime(int change) {
  // An answered change drops its entry and keeps acceptTime. An unknown number, such as one
  // cleared by initData, does nothing.
  for (size_t i = 0; i < m_acceptChanges.size(); ++i) {
    if (m_acceptChanges[i].first == change) {
      m_acceptChanges.erase(m_acceptChanges.begin() + static_cast<long>(i));
      return;
    }
  }
}

void TKGiftController::undoAcceptTime(int change) {
  for (size_t i = 0; i < m_acceptChanges.size(); ++i) {
    if (m_acceptChanges[i].first != change) continue;
    // Example: the start is 100. Change 1 sets 200 (saves 100) and change 2 sets 300 (saves 200).
    // Refusing 1 first hands its 100 to entry 2 while acceptTime stays 300; refusing 2 afterwards
    // restores 100.
    if (i + 1 == m_acceptChanges.size()) {
      // The last change: the wait's start goes back to before it.
      acceptTime = m_acceptChanges[i].second;
    } else {
      // A later change stands: it now goes back to what this one found.
      m_acceptChanges[i + 1].second = m_acceptChanges[i].second;
    }
    m_acceptChanges.erase(m_acceptChanges.begin() + static_cast<long>(i));
    return;
  }
}

void TKGiftController::doDeleteReciveAction(int index, const Undo& alsoUndo) {
  removeAndSend(giftRecive, index,
                [](CCDictionary* r) { return giftCommand("deleteRecive", r, true); }, alsoUndo);
}

void TKGiftController::doDeleteRequestAction(int index, const Undo& alsoUndo) {
  // Requests' commands add "action" after the other fields, unlike the received gifts' commands.
  removeAndSend(giftRequest, index,
                [](CCDictionary* r) { return giftCommand("deleteRequest", r, false); }, alsoUndo);
}

void TKGiftController::doAgreeRequest(int index, const Undo& alsoUndo) {
  removeAndSend(giftRequest, index,
                [](CCDictionary* r) { return giftCommand("agreeRequest", r, false); }, alsoUndo);
}

void TKGiftController::doSpeedUpAction(const Undo& alsoUndo) {
  // Moving the start 43200 s back puts the wait's end at the current time; the undo restores the
  // earlier start.
  const int change = moveAcceptTime(CommUtil::getCurrentTime() - kGiftWait);
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GiftCmd");
  cmd->add("action", "speedUp");
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [this, change, alsoUndo](TKNetResult* result) {
    undoAcceptTime(change);
    if (alsoUndo) alsoUndo(result);
  };
  undo->onReply = [this, change](TKNetResult* reply) {
    settleAcceptTime(change);
    // The cash the server kept counts over the screen's.
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    auto* points = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    // Cash changes only when the server's figure differs: local 10 and server 8 call
    // updateCashAndCoin(2, 0).
    if (points != nullptr && me != nullptr && points->intValue() != me->points) {
      me->updateCashAndCoin(me->points - points->intValue(), 0);
    }
  };
  undo->attachTo(cmd);
  cmd->doSend();
}

void TKGiftController::doGetConGiftCmd(int index, const Undo& alsoUndo) {
  // A building gift's dataid, itemid and fgameuid go into a ConGiftCmd "get".
  removeAndSend(conGiftList, index,
                [](CCDictionary* record) {
                  TKNetCommand* cmd = TKNetCommand::create();
                  cmd->setCommand("ConGiftCmd");
                  cmd->add("action", "get");
                  cmd->add("dataid", textOf(record, "dataid"));
                  cmd->add("itemid", textOf(record, "itemid"));
                  cmd->add("fgameuid", textOf(record, "fgameuid"));
                  return cmd;
                },
                alsoUndo);
}

void TKGiftController::doDeleteGearRequest(int index, const Undo& alsoUndo) {
  // The gear answers work on the friend manager's required and accepted arrays, not on this
  // controller's lists.
  removeAndSend(TKAllfriendSeleManager::shared()->getRequiredArr(), index,
                [](CCDictionary* r) { return gearCommand("ignore", r); }, alsoUndo);
}

void TKGiftController::doAgreeSendGear(int index, const Undo& alsoUndo) {
  removeAndSend(TKAllfriendSeleManager::shared()->getRequiredArr(), index,
                [](CCDictionary* r) { return gearCommand("agree", r); }, alsoUndo);
}

void TKGiftController::doGiveupGet(int index, const Undo& alsoUndo) {
  removeAndSend(TKAllfriendSeleManager::shared()->getAcceptedArr(), index,
                [](CCDictionary* r) { return gearCommand("ignore", r); }, alsoUndo);
}

void TKGiftController::doGetGear(int index, const Undo& alsoUndo) {
  removeAndSend(TKAllfriendSeleManager::shared()->getAcceptedArr(), index,
                [](CCDictionary* r) { return gearCommand("get", r); }, alsoUndo);
}

}  // namespace TillKeep

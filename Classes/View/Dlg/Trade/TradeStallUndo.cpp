/*
 * Records what one stall command is about to change on screen, so that the change can be undone if
 * the server refuses it. The StallChange constructor has to run before the stall list entry, the
 * advert values, the cash or the package change. It keeps the old entry and values. attachTo then
 * reads the new entry and builds a TKCommandUndo that restores everything on refusal and passes
 * any reply to readStallReply. buyAdvert follows the same pattern for a single cash charge.
 */
#include "View/Dlg/Trade/TradeStallUndo.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Trade/TradePopup.h"

namespace TillKeep {
namespace tradestall {

using namespace engine2d;

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

CCObject* entryAt(CCArray* list, int position) {
  // An out-of-range position or a missing list gives null rather than an error, so callers can
  // snapshot an empty or shorter list.
  if (list == nullptr || position < 0 || position >= static_cast<int>(list->count())) {
    return nullptr;
  }
  return list->objectAtIndex(static_cast<unsigned int>(position));
}

}  // namespace

// Without a session, m_before stays null and both advert values stay 0.
StallChange::StallChange(int position) : m_position(position) {
  if (TKGameSession* s = session()) {
    m_before = entryAt(s->tradelist, position);
    // The old entry is retained because the list may drop it when the stall changes; the
    // destructor releases it.
    CC_SAFE_RETAIN(m_before);
    m_adCdStart = s->adCdStart;
    m_pointTime = s->pointTime;
  }
}

StallChange::~StallChange() { CC_SAFE_RELEASE(m_before); }

void StallChange::attachTo(TKNetCommand* command, TKUserTrade* fresh, const char* what) {
  TKGameSession* s = session();
  if (s == nullptr || command == nullptr) return;
  CCArray* list = s->tradelist;
  CCObject* after = entryAt(list, m_position);
  // "after" is whatever the slot holds now, which is the entry the change put there.
  CCObject* before = m_before;
  TKCommandUndo* undo = TKCommandUndo::create();
  // Every pointer that the lambdas use raw is passed to keep first.
  undo->keep(list);
  undo->keep(before);
  undo->keep(after);
  undo->keep(fresh);
  // The figures are copied when the undo is built, so changes to cash, itemId or goods after this
  // call do not affect the refusal.
  const int position = m_position, cdStart = m_adCdStart, points = m_pointTime;
  const int spent = cash, item = itemId, added = goods;
  const std::string name = what;
  undo->onRefused = [=](TKNetResult*) {
    CCLog("market: %s refused: undone", name.c_str());
    TKGameSession* now = session();
    if (now == nullptr) return;
    // The old entry goes back only if the slot still holds the entry seen at attach time. A list
    // changed again since then is left alone.
    if (before != nullptr && entryAt(list, position) == after && after != nullptr) {
      list->replaceObjectAtIndex(static_cast<unsigned int>(position), before);
    }
    now->adCdStart = cdStart;
    now->pointTime = points;
    if (spent != 0) {
      if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
        p->updateCashAndCoin(-spent, 0);
      }
    }
    // Goods are taken back only when both the count and the item id are non-zero; for example,
    // goods 3 of item 50 becomes a package change of -3.
    if (added != 0 && item != 0) now->updatePackageItemCountById(item, -added);
    TradePopup::redrawIfShown();
  };
  undo->onReply = [fresh](TKNetResult* reply) {
    readStallReply(fresh, reply != nullptr ? reply->getResultData() : nullptr);
  };
  undo->attachTo(command);
}

void readStallReply(TKUserTrade* fresh, CCDictionary* data) {
  TKGameSession* now = session();
  if (data == nullptr || now == nullptr) return;
  auto number = [](CCDictionary* from, const char* key, int& into) {
    // A missing key leaves the field as it is, and so does a negative value (for example "-1");
    // only values of 0 or more overwrite.
    if (from->objectForKey(key) == nullptr) return;
    const int value = from->valueForKey(key)->intValue();
    if (value >= 0) into = value;
  };
  number(data, "ad_cdstart", now->adCdStart);
  number(data, "point_time", now->pointTime);
  auto* stall = dynamic_cast<CCDictionary*>(data->objectForKey("stall"));
  // The stall's times are read only when the caller passed a record and "stall" is a dictionary.
  if (fresh != nullptr && stall != nullptr) {
    number(stall, "create_time", fresh->createTime);
    number(stall, "putAdTime", fresh->putAdTime);
  }
}

void buyAdvert() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr) return;
  // The cash is charged before the request goes out. The refusal hook gives back the same 1 by
  // passing -1.
  me->updateCashAndCoin(1, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "buyTradeAd");
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [](TKNetResult*) {
    CCLog("market: paying for an advert refused: undone");
    if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) p->updateCashAndCoin(-1, 0);
  };
  undo->attachTo(command);
  command->doSend();
}

}  // namespace tradestall
}  // namespace TillKeep

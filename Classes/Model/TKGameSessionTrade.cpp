// Market stalls (the own market and a visited friend's), the cells opened by
// friends or bought, the stalls bought by the visiting character, and the
// order, train-order and recharge lists of the load-game answer.

#include <algorithm>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/NotifyUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Friends needed for each further friend cell.
const int kFriendsPerCell[] = {3, 5, 8, 16};
// Length of kFriendsPerCell. nextFBTradeCellFriends returns -1 for any cell count outside 0 to 3.
const int kFriendCells = 4;
// Price of the next bought cell.
const int kCellPrices[] = {5, 10, 50, 100, 200, 400, 600};
// Length of kCellPrices. nextBuyLockTradeCellPrice clamps its index to 0..6, so the seventh bought
// cell and every later one cost 600.
const int kCellPriceCount = 7;
// The truck reward order of the order list.
const int kTruckRewardOrder = 99;

// True only for a text cell equal to marker. Stall objects and other cells give false.
bool isMarker(CCObject* cell, const char* marker) {
  auto* text = dynamic_cast<CCString*>(cell);
  return text != nullptr && std::string(text->getCString()) == marker;
}

// Appends the locked cells after a market's cells: the friend cell while
// friends can still open one (`friendCellPossible`), then the bought cell
// while fewer than the maximum were bought.
void appendLockedCells(CCArray* cells, int fbTradeCellCount, bool friendCellPossible) {
  bool friendLock = false;
  // A count of 3 still allows one more friend cell, the fourth and last in the table.
  if (fbTradeCellCount <= 3 && friendCellPossible) {
    cells->addObject(CCString::create("fblock"));
    friendLock = true;
  }
  // The count includes the fblock just appended, so it is subtracted. Example: 10 cells, no fblock
  // and fbTradeCellCount 0 give 10-4-0-0 = 6, so buylock is appended. With 11 cells the result is
  // 7 and no buylock is added.
  if (static_cast<int>(cells->count()) - 4 - (friendLock ? 1 : 0) - fbTradeCellCount <= 6) {
    cells->addObject(CCString::create("buylock"));
  }
}

// Builds a fresh order owned by the active player, stamped with the current time, with no cool
// time and no help. Used only for the built-in NPC and car orders.
TKUserOrder* newOrder(int dataId, int type, const char* input, const char* output) {
  TKUserOrder* order = TKUserOrder::create();
  order->gameuid = TKGameObjectManager::shared()->getActivePlayer()->gameuid;
  order->dataId = dataId;
  order->orderType = type;
  order->orderInput = input;
  order->orderOutput = output;
  order->createTime = CommUtil::getCurrentTime();
  order->coolTime = 0;
  order->helped = 0;
  return order;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists of the farm on screen.

CCArray* TKGameSession::getTradelist() {
  // Every cell operation reads its list here, so while visiting they act on the friend's market.
  return modelcontext::isVisiting() ? friendTradelist : tradelist;
}

CCArray* TKGameSession::getTrainOrderlist() {
  return modelcontext::isVisiting() ? friendTrainOrderlist : trainOrderlist;
}

// Only the friend lists are emptied. The own market and own train orders stay.
void TKGameSession::removeNeighborData() {
  friendTradelist->removeAllObjects();
  friendTrainOrderlist->removeAllObjects();
}

// ---------------------------------------------------------------------------
// Cells.

int TKGameSession::nextFBTradeCellFriends() {
  // Example: with 2 friend cells open, the next one needs kFriendsPerCell[2] = 8 friends.
  if (fbTradeCellCount < 0 || fbTradeCellCount >= kFriendCells) {
    return -1;
  }
  return kFriendsPerCell[fbTradeCellCount];
}

void TKGameSession::addNewFBTradeCell() {
  // Friend cells belong to the own market: a friend-list reply arriving
  // while a friend's farm is shown must not open cells in the friend's.
  if (modelcontext::isVisiting() || fbTradeCellCount > 3 || fbTradeCellCount < 0) {
    return;
  }
  int opened = 0;
  long long used = 0;
  // used sums the friends already spent on open cells, e.g. 3 + 5 = 8 with two cells. long long
  // keeps the subtraction below from overflowing.
  for (int i = 0; i < fbTradeCellCount; ++i) {
    used += kFriendsPerCell[i];
  }
  // Each pass opens one cell, and addNewTradeCell("fbempty") raises fbTradeCellCount, which ends
  // the loop. Example: 10 spare friends and no cells open the first cell (3, leaving 7) and the
  // second (5, leaving 2), then stop because the third needs 8.
  while (fbTradeCellCount <= 3) {
    long long available = static_cast<long long>(fbFriendCount) - rawFbFriendsCnt - used;
    if (available < kFriendsPerCell[fbTradeCellCount]) {
      break;
    }
    used += kFriendsPerCell[fbTradeCellCount];
    addNewTradeCell("fbempty");
    ++opened;
  }
  // The server is told once, with the number of cells opened in this call. Nothing is sent when
  // none were opened.
  if (opened > 0) {
    TKNetCommand* command = TKNetCommand::create();
    if (command != nullptr) {
      command->setCommand("order/TradeCmd");
      command->add("action", "buyFbTradeCell");
      command->add("fbBoxCount", opened);
      command->doSend();
    }
  }
}

void TKGameSession::addLockedTradeCell() {
  if (modelcontext::isVisiting()) {
    return;
  }
  // The friend lock is offered only on channels that isGoogleOrIosChannal accepts.
  appendLockedCells(tradelist, fbTradeCellCount, SNSPlatform::shared()->isGoogleOrIosChannal());
}

void TKGameSession::addNewTradeCell(const std::string& kind) {
  // Any other kind is ignored.
  if (kind != "empty" && kind != "fbempty") {
    return;
  }
  CCArray* cells = getTradelist();
  unsigned int n = cells->count();
  // The trailing locks give way to the new cell: both of them when the tail is fblock then
  // buylock, otherwise only the last cell. The higher index is removed first so that n - 2 still
  // names the fblock.
  if (n >= 2 && isMarker(cells->objectAtIndex(n - 2), "fblock") &&
      isMarker(cells->objectAtIndex(n - 1), "buylock")) {
    cells->removeObjectAtIndex(n - 1, true);
    cells->removeObjectAtIndex(n - 2, true);
  } else if (n >= 1) {
    cells->removeObjectAtIndex(n - 1, true);
  }
  // Only friend cells raise the count that the lock and price rules read.
  if (kind == "fbempty") {
    ++fbTradeCellCount;
  }
  cells->addObject(CCString::create(kind));
  // Locks are appended again after the new cell, with the friend lock allowed whatever the
  // channel.
  appendLockedCells(cells, fbTradeCellCount, true);
}

int TKGameSession::nextBuyLockTradeCellPrice() {
  // Reads the own list whatever farm is shown. Example: 10 entries, 1 friend cell and an fblock
  // give 10 - 5 - 1 - 1 = 3, so the price is kCellPrices[3] = 100.
  int index = static_cast<int>(tradelist->count()) - 5 - fbTradeCellCount;
  if (fbTradeCellCount < 4 && SNSPlatform::shared()->isGoogleOrIosChannal()) {
    index -= 1;
  }
  // Kept within the price table whatever the market's size.
  index = std::max(0, std::min(index, kCellPriceCount - 1));
  return kCellPrices[index];
}

void TKGameSession::updateTradeList(TKUserTrade* trade, int index) {
  if (trade == nullptr) {
    return;
  }
  CCArray* cells = getTradelist();
  // A non-negative index puts the stall at that place, or appends it when the index is past the
  // end.
  if (index >= 0) {
    if (static_cast<unsigned int>(index) < cells->count()) {
      cells->replaceObjectAtIndex(static_cast<unsigned int>(index), trade);
    } else {
      cells->addObject(trade);
    }
    return;
  }
  // A negative index frees the first stall with the same dataId, turning it back into an "empty"
  // cell. When nothing matches, the list is unchanged.
  for (unsigned int i = 0; i < cells->count(); ++i) {
    auto* cell = dynamic_cast<TKUserTrade*>(cells->objectAtIndex(i));
    if (cell != nullptr && cell->dataId == trade->dataId) {
      cells->replaceObjectAtIndex(i, CCString::create("empty"));
      return;
    }
  }
}

bool TKGameSession::canGetTradeReward() {
  for (unsigned int i = 0; i < tradelist->count(); ++i) {
    auto* trade = dynamic_cast<TKUserTrade*>(tradelist->objectAtIndex(i));
    // Reads the own list only. A stall counts when its buyer is set (initTradeList sets -1 for
    // stalls the NPC bought) or when the NPC state lists it.
    if (trade != nullptr && (trade->friendUid != 0 || isNpcBuy(trade->dataId))) {
      return true;
    }
  }
  return false;
}

bool TKGameSession::friendHasTrade() {
  for (unsigned int i = 0; i < friendTradelist->count(); ++i) {
    auto* trade = dynamic_cast<TKUserTrade*>(friendTradelist->objectAtIndex(i));
    // Only the first unsold stall with a positive item and count decides the answer: true when
    // that item's row exists. Later stalls are not examined.
    if (trade != nullptr && trade->friendUid == 0 && trade->itemId >= 1 && trade->itemCnt >= 1) {
      return TKModelRows::item(trade->itemId) != nullptr;
    }
  }
  return false;
}

CCArray* TKGameSession::getNpcBuyState() {
  if (npcBuyState == nullptr) {
    return nullptr;
  }
  auto* list = dynamic_cast<CCString*>(npcBuyState->objectForKey("list"));
  if (list == nullptr) {
    return nullptr;
  }
  // Builds a new array on each call from the comma text, e.g. "4,17" gives "4" and "17".
  CCArray* ids = CCArray::create();
  std::vector<std::string> pieces;
  CommUtil::splitStr(list->getCString(), ",", pieces);
  for (const std::string& piece : pieces) {
    ids->addObject(CCString::create(piece));
  }
  return ids;
}

bool TKGameSession::isNpcBuy(int dataId) {
  // Always false while visiting, so a friend's stalls are never taken as NPC-bought.
  if (modelcontext::isVisiting()) {
    return false;
  }
  CCArray* ids = getNpcBuyState();
  if (ids == nullptr) {
    return false;
  }
  // Ids are compared as decimal text against the split pieces.
  const std::string id = CommUtil::int2String(dataId);
  for (unsigned int i = 0; i < ids->count(); ++i) {
    if (id == static_cast<CCString*>(ids->objectAtIndex(i))->getCString()) {
      return true;
    }
  }
  return false;
}

void TKGameSession::updateNpcBuyState(int dataId) {
  CCArray* ids = getNpcBuyState();
  if (ids == nullptr || ids->count() == 0) {
    return;
  }
  const std::string id = CommUtil::int2String(dataId);
  std::string kept;
  for (unsigned int i = 0; i < ids->count(); ++i) {
    std::string piece = static_cast<CCString*>(ids->objectAtIndex(i))->getCString();
    if (piece == id) {
      continue;
    }
    // Rebuilds the text without any copy of the id: "12,7,12" minus 12 becomes "7". The text is
    // written back even when nothing was removed.
    kept += kept.empty() ? piece : "," + piece;
  }
  npcBuyState->setObject(CCString::create(kept), "list");
}

// ---------------------------------------------------------------------------
// Lists of the load-game answer.

void TKGameSession::initTrainOrderList(CCDictionary* orders) {
  // Clears the list of the farm on screen first, so a null answer leaves it empty. Each entry
  // becomes one order, in the dictionary's iteration order.
  CCArray* list = getTrainOrderlist();
  list->removeAllObjects();
  if (orders == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(orders, element) {
    TKUserOrder* order = TKUserOrder::create();
    order->setData(dynamic_cast<CCDictionary*>(element->getObject()));
    list->addObject(order);
  }
}

void TKGameSession::addAlbumPlayer(CCDictionary* players) { _addPlayers(players, albumPlayerList); }

void TKGameSession::initTradeList(CCDictionary* stalls) {
  const bool ownFarm = !modelcontext::isVisiting();
  CCArray* cells = getTradelist();
  // Cleared before reading, so a reload does not add the stalls twice.
  cells->removeAllObjects();
  if (ownFarm) {
    fbTradeCellCount = 0;  // counted again from the stalls, also at a reload
  }
  // Every stall is read: the entries "0", "1", ... up to the entry count
  // (the dictionary also holds keys such as "ad_cdstart", which are not
  // stalls, so the count is an upper bound).
  unsigned int n = stalls == nullptr ? 0 : stalls->count();
  for (unsigned int i = 0; i < n; ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(
        stalls->objectForKey(CommUtil::int2String(static_cast<int>(i))));
    if (entry == nullptr) {
      continue;
    }
    TKUserTrade* trade = TKUserTrade::create();
    trade->setData(entry);
    // Marking NPC-bought stalls with buyer -1 makes canGetTradeReward treat them as sold.
    if (isNpcBuy(trade->dataId)) {
      trade->friendUid = -1;
    }
    cells->addObject(trade);
    // Stalls with cell type 1 are friend cells. Only the own market's count is rebuilt.
    if (ownFarm && trade->cellType == 1) {
      ++fbTradeCellCount;
    }
  }
  // Locks are appended only for the own market. A friend's market ends at its last stall.
  addLockedTradeCell();
}

void TKGameSession::initOrderList(CCDictionary* orders) {
  // A null or empty answer leaves orderList as it was and posts no notification.
  if (orders == nullptr || orders->count() == 0) {
    return;
  }
  CCArray* list = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(orders, element) {
    TKUserOrder* order = TKUserOrder::create();
    order->setData(dynamic_cast<CCDictionary*>(element->getObject()));
    // The truck reward order never enters the list. Only its output is handed to the manager's
    // reward order.
    if (order->dataId == kTruckRewardOrder) {
      // The manager's reward order may not be set; the reward is then not
      // shown.
      if (TKUserOrder* reward = TKNpcManager::shared()->gettruckRewardData()) {
        reward->dataId = kTruckRewardOrder;
        reward->orderOutput = order->orderOutput;
      }
      continue;
    }
    list->addObject(order);
  }
  // Replaces orderList, which initCarList also sets, then posts "Board" to listeners.
  assignRetained(orderList, list);
  NotifyUtil::shared()->postNotification("Board");
}

void TKGameSession::_initRechargeData(CCArray* target, CCDictionary* packages) {
  if (target == nullptr || packages == nullptr || packages->count() == 0) {
    return;
  }
  // Package i is read under key "i". A missing package still adds an empty row, so row indexes
  // match package keys. Within a package, fields "0" onward are kept only when they are text.
  for (unsigned int i = 0; i < packages->count(); ++i) {
    CCArray* row = CCArray::create();
    auto* entry = dynamic_cast<CCDictionary*>(
        packages->objectForKey(CommUtil::int2String(static_cast<int>(i))));
    unsigned int fields = entry == nullptr ? 0 : entry->count();
    for (unsigned int j = 0; j < fields; ++j) {
      if (auto* text = dynamic_cast<CCString*>(
              entry->objectForKey(CommUtil::int2String(static_cast<int>(j))))) {
        row->addObject(text);
      }
    }
    target->addObject(row);
  }
}

void TKGameSession::initNpcList() {
  // A single built-in NPC order, which replaces npcOrderList.
  CCArray* list = CCArray::create();
  list->addObject(newOrder(10, 2, "334005:1", "exp:5,coin:15"));
  assignRetained(npcOrderList, list);
}

void TKGameSession::initCarList() {
  // Two built-in truck orders, which replace orderList just as initOrderList does.
  CCArray* list = CCArray::create();
  list->addObject(newOrder(1, 1, "320001:2", "exp:15,coin:15"));
  list->addObject(newOrder(2, 1, "100003:1", "exp:20,coin:15"));
  assignRetained(orderList, list);
}

}  // namespace TillKeep

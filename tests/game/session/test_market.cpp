// Market stalls and their locked cells, visitor purchases, the order and
// recharge lists, and the merchant missions.

#include <fstream>

#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserTrade.h"
#include "SessionTestEnv.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/Channel.h"
#include "gamekit/ControllerState.h"
#include "gamekit/PopupKit.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKSigningKey.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "gamekit/GameEnv.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using sessiontest::json;
using sessiontest::NotificationLog;
using sessiontest::strings;
using TillKeep::TKUserOrder;
using TillKeep::TKUserTrade;
using Texts = std::vector<std::string>;

namespace {

// Builds the JSON text of one stall record, with every field written as a quoted string. The
// defaults give an ordinary cell (cell_type 0) with no item and no buyer (frienduid 0).
std::string stall(int dataId, int cellType = 0, int itemId = 0, int count = 0, int buyer = 0) {
  return "{\"dataid\":\"" + std::to_string(dataId) + "\",\"cell_type\":\"" +
         std::to_string(cellType) + "\",\"itemid\":\"" + std::to_string(itemId) +
         "\",\"itemcnt\":\"" + std::to_string(count) + "\",\"frienduid\":\"" +
         std::to_string(buyer) + "\"}";
}

// Cells as texts: a stall as "s<data id>", a marker as itself.
Texts cells(CCArray* list) {
  Texts out;
  for (unsigned i = 0; i < list->count(); ++i) {
    // Only TKUserTrade entries are stalls. Any other entry is read as a CCString marker such as
    // "empty", "fbempty", "fblock" or "buylock".
    if (auto* trade = dynamic_cast<TKUserTrade*>(list->objectAtIndex(i))) {
      out.push_back("s" + std::to_string(trade->dataId));
    } else {
      out.push_back(static_cast<CCString*>(list->objectAtIndex(i))->getCString());
    }
  }
  return out;
}

using MarketTest = sessiontest::SessionTest;

// The reply holds numbered stall keys alongside other keys. The stalls keep their key order, and
// the marker cells come after them.
TEST_F(MarketTest, StallsAreReadWithTheLockedCellsBehind) {
  TillKeep::TKGameSession* s = session();
  // Three stalls and two other keys: all three stalls.
  s->initTradeList(json("{\"0\":" + stall(1) + ",\"1\":" + stall(2) + ",\"2\":" + stall(3) +
                        ",\"ad_cdstart\":\"5\",\"point_time\":\"6\"}"));
  // On the default store channel, both "fblock" and "buylock" are appended after the stalls, in
  // that order.
  EXPECT_EQ(cells(s->tradelist), (Texts{"s1", "s2", "s3", "fblock", "buylock"}));
  // Only the three stalls: the last one is read too. The stalls are the keys
  // "0" up to the count less one, however many other keys the reply holds;
  // counting up to the number of keys would read past the last stall or
  // drop it.
  s->initTradeList(json("{\"0\":" + stall(1) + ",\"1\":" + stall(2) + ",\"2\":" + stall(3) + "}"));
  EXPECT_EQ(cells(s->tradelist), (Texts{"s1", "s2", "s3", "fblock", "buylock"}));
  // Not a store channel: no friend cell.
  gamekit::ScopedChannel other("quellan");
  s->initTradeList(json("{\"0\":" + stall(1) + "}"));
  // Off the store channel, only "buylock" follows the stalls.
  EXPECT_EQ(cells(s->tradelist), (Texts{"s1", "buylock"}));
}

// fbTradeCellCount counts the stalls whose cell_type is 1.
TEST_F(MarketTest, FriendCellsAreCountedOnTheOwnFarmOnlyAndNotTwiceAtAReload) {
  TillKeep::TKGameSession* s = session();
  CCDictionary* stalls =
      json("{\"0\":" + stall(1, 1) + ",\"1\":" + stall(2, 1) + ",\"2\":" + stall(3) + "}");
  s->initTradeList(stalls);
  // Stalls 1 and 2 have cell_type 1 and stall 3 has 0, so the count is 2.
  EXPECT_EQ(s->fbTradeCellCount, 2);
  s->initTradeList(stalls);  // the load runs again
  // The count is recomputed on each load rather than added to, so it stays 2 and does not become
  // 4.
  EXPECT_EQ(s->fbTradeCellCount, 2);

  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  // While `visit` lives, the session treats the neighbour's farm as the one being viewed.
  gamekit::ScopedNeighbor visit(neighbour);
  // This reply includes a cell_type 1 stall, yet fbTradeCellCount stays 2. A visit fills
  // friendTradelist and leaves the own-farm count alone.
  s->initTradeList(json("{\"0\":" + stall(7, 1) + ",\"1\":" + stall(8, 0, 100003, 2) + "}"));
  EXPECT_EQ(s->fbTradeCellCount, 2);
  EXPECT_EQ(cells(s->friendTradelist), (Texts{"s7", "s8"}));  // no locked cells while visiting
  // During a visit, getTradelist hands out the friend list instead of the own list.
  EXPECT_EQ(s->getTradelist(), s->friendTradelist);
  EXPECT_TRUE(s->friendHasTrade());
  // The own list still has its three stalls and two markers.
  EXPECT_EQ(cells(s->tradelist).size(), 5u);
  // Leaving the neighbour empties the friend list, so friendHasTrade turns false.
  s->removeNeighborData();
  EXPECT_EQ(s->friendTradelist->count(), 0u);
  EXPECT_FALSE(s->friendHasTrade());
}

TEST_F(MarketTest, VisitorPurchases) {
  TillKeep::TKGameSession* s = session();
  // The "list" entry holds the data ids that visitors bought from, joined by commas.
  s->npcBuyState->setObject(CCString::create("3,5,7"), "list");
  s->initTradeList(json("{\"0\":" + stall(5) + ",\"1\":" + stall(6) + "}"));
  // Stall 5 is in "3,5,7", so its friendUid is set to -1. Stall 6 keeps the 0 it was given in the
  // reply.
  EXPECT_EQ(static_cast<TKUserTrade*>(s->tradelist->objectAtIndex(0))->friendUid, -1);
  EXPECT_EQ(static_cast<TKUserTrade*>(s->tradelist->objectAtIndex(1))->friendUid, 0);
  // A stall marked -1 makes a reward collectable.
  EXPECT_TRUE(s->canGetTradeReward());
  EXPECT_TRUE(s->isNpcBuy(5));
  EXPECT_FALSE(s->isNpcBuy(4));

  // Id 9 is not in the list, so the text is left exactly as it was.
  s->updateNpcBuyState(9);
  EXPECT_STREQ(s->npcBuyState->valueForKey("list")->getCString(), "3,5,7");
  // Removing 5 from "3,5,7" closes the gap and leaves "3,7".
  s->updateNpcBuyState(5);
  EXPECT_STREQ(s->npcBuyState->valueForKey("list")->getCString(), "3,7");
  EXPECT_EQ(strings(s->getNpcBuyState()), (Texts{"3", "7"}));

  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(neighbour);
  // While visiting, isNpcBuy answers false even for an id on the own list.
  EXPECT_FALSE(s->isNpcBuy(3));
}

TEST_F(MarketTest, OpeningCellsAndTheirPrices) {
  TillKeep::TKGameSession* s = session();
  // Before any purchase list has been set, there is no state object at all.
  EXPECT_EQ(s->getNpcBuyState(), nullptr);
  // Four stalls, no friend cells, store channel: next cell costs 5.
  s->initTradeList(json("{\"0\":" + stall(1) + ",\"1\":" + stall(2) + ",\"2\":" + stall(3) +
                        ",\"3\":" + stall(4) + "}"));
  EXPECT_EQ(cells(s->tradelist), (Texts{"s1", "s2", "s3", "s4", "fblock", "buylock"}));
  // The price follows the number of cells in front of the markers: four cells cost 5, five cost
  // 10, and ten cost 600.
  EXPECT_EQ(s->nextBuyLockTradeCellPrice(), 5);

  // A new "empty" cell goes in just before the markers, not at the end of the list.
  s->addNewTradeCell("empty");
  EXPECT_EQ(cells(s->tradelist), (Texts{"s1", "s2", "s3", "s4", "empty", "fblock", "buylock"}));
  EXPECT_EQ(s->nextBuyLockTradeCellPrice(), 10);
  // An "fbempty" cell is also inserted before the markers and raises fbTradeCellCount from 0 to 1.
  s->addNewTradeCell("fbempty");
  EXPECT_EQ(s->fbTradeCellCount, 1);
  EXPECT_EQ(cells(s->tradelist),
            (Texts{"s1", "s2", "s3", "s4", "empty", "fbempty", "fblock", "buylock"}));
  s->addNewTradeCell("other");  // ignored
  // The list still holds the eight cells it had before the "other" call.
  EXPECT_EQ(s->tradelist->count(), 8u);

  // Ten ordinary stalls: 600; eleven: no bought cell left.
  std::string ten = "{";
  // Builds the keys "0" to "9", each holding the stall with data id key+1.
  for (int i = 0; i < 10; ++i)
    ten += (i ? "," : "") + ("\"" + std::to_string(i) + "\":" + stall(i + 1));
  s->initTradeList(json(ten + "}"));
  // With ten stalls, "buylock" is still offered at the end.
  EXPECT_EQ(cells(s->tradelist).back(), "buylock");
  EXPECT_EQ(s->nextBuyLockTradeCellPrice(), 600);
  // With eleven stalls, "buylock" is no longer appended, so "fblock" ends the list.
  s->initTradeList(json(ten + ",\"10\":" + stall(11) + "}"));
  EXPECT_EQ(cells(s->tradelist).back(), "fblock");
  // The price stays in the table for any market size.
  s->initTradeList(json("{}"));
  // An empty reply leaves only the two markers, and the price is back to 5.
  EXPECT_EQ(s->nextBuyLockTradeCellPrice(), 5);
  // The twenty extra cells are appended after the markers. The price is still 600.
  for (int i = 0; i < 20; ++i) s->tradelist->addObject(CCString::create("empty"));
  EXPECT_EQ(s->nextBuyLockTradeCellPrice(), 600);
}

TEST_F(MarketTest, FriendsNeededPerCell) {
  // Friends needed for the next friend cell, indexed by how many are already open. The -1 after
  // four means no friend cell is left to open.
  int expected[] = {3, 5, 8, 16, -1};
  for (int opened = 0; opened <= 4; ++opened) {
    session()->fbTradeCellCount = opened;
    // Streaming `opened` names the failing case in the test output.
    EXPECT_EQ(session()->nextFBTradeCellFriends(), expected[opened]) << opened;
  }
}

TEST_F(MarketTest, TradeUpdatesByIndexAndByStall) {
  TillKeep::TKGameSession* s = session();
  s->initTradeList(json("{\"0\":" + stall(1) + ",\"1\":" + stall(2) + "}"));
  TKUserTrade* put = TKUserTrade::create();
  put->dataId = 9;
  // A non-negative index replaces the cell at that position, so cell 1 becomes stall 9.
  s->updateTradeList(put, 1);
  EXPECT_EQ(cells(s->tradelist)[1], "s9");
  TKUserTrade* collected = TKUserTrade::create();
  collected->dataId = 1;
  // With index -1 the stall is found by dataId instead. The matching cell becomes an "empty"
  // marker.
  s->updateTradeList(collected, -1);
  EXPECT_EQ(cells(s->tradelist)[0], "empty");
  // A null trade at index 0 leaves stall 9 at index 1 untouched.
  s->updateTradeList(nullptr, 0);
  EXPECT_EQ(cells(s->tradelist)[1], "s9");
  // No purchase list is set in this test, so no stall is marked -1 and no reward can be collected.
  EXPECT_FALSE(s->canGetTradeReward());
}

TEST_F(MarketTest, TruckOrdersTrainOrdersAndFixedFirstLists) {
  NotificationLog log;
  // The log records each "Board" notification posted while the orders are loaded.
  log.listen("Board");
  TillKeep::TKGameSession* s = session();
  // The record with dataid 99 is not kept as an order. Its output moves to TKNpcManager's truck
  // reward, leaving orders 1 and 3.
  s->initOrderList(json(R"({"0":{"dataid":"1","order_input":"100003:2"},
      "1":{"dataid":"99","order_output":"coin:40,exp:5"},"2":{"dataid":"3"}})"));
  ASSERT_EQ(s->orderList->count(), 2u);
  EXPECT_EQ(static_cast<TKUserOrder*>(s->orderList->objectAtIndex(1))->dataId, 3);
  TKUserOrder* reward = TillKeep::TKNpcManager::shared()->gettruckRewardData();
  EXPECT_EQ(reward->dataId, 99);
  EXPECT_EQ(reward->orderOutput, "coin:40,exp:5");
  // A load that fills the list posts "Board" once.
  EXPECT_EQ(log.names.size(), 1u);

  s->initOrderList(json("{}"));
  s->initOrderList(nullptr);
  // An empty reply and a null reply both keep the previous two orders and post nothing.
  EXPECT_EQ(s->orderList->count(), 2u);
  EXPECT_EQ(log.names.size(), 1u);

  // Without a reward record the pending reward is dropped, not written
  // through a null pointer.
  TillKeep::TKNpcManager::shared()->settruckRewardData(nullptr);
  // With no reward record, the dataid 99 entry is still removed, and only order 2 remains.
  s->initOrderList(json(R"({"0":{"dataid":"99","order_output":"coin:1"},"1":{"dataid":"2"}})"));
  ASSERT_EQ(s->orderList->count(), 1u);
  EXPECT_EQ(static_cast<TKUserOrder*>(s->orderList->objectAtIndex(0))->dataId, 2);
  // The reward record is put back so that the loads after this step can store their reward.
  TillKeep::TKNpcManager::shared()->settruckRewardData(TillKeep::TKUserOrder::create());
  s->initOrderList(json(R"({"0":{"dataid":"1","order_input":"100003:2"},
      "1":{"dataid":"99","order_output":"coin:40,exp:5"},"2":{"dataid":"3"}})"));

  // The fixed truck orders take the player's gameuid, so 42 should show up in them.
  player()->gameuid = 42;
  s->initCarList();
  // Calling initCarList a second time rebuilds the list: it still holds two orders, not four.
  s->initCarList();
  ASSERT_EQ(s->orderList->count(), 2u);
  auto* first = static_cast<TKUserOrder*>(s->orderList->objectAtIndex(0));
  // The first fixed order asks for "320001:2" and is stamped with the test clock (kNow).
  EXPECT_EQ(first->orderInput, "320001:2");
  EXPECT_EQ(first->gameuid, 42);
  EXPECT_EQ(first->createTime, sessiontest::kNow);
  EXPECT_EQ(static_cast<TKUserOrder*>(s->orderList->objectAtIndex(1))->orderOutput,
            "exp:20,coin:15");
  // initNpcList builds one fixed NPC order: data id 10, type 2, asking for "334005:1".
  s->initNpcList();
  ASSERT_EQ(s->npcOrderList->count(), 1u);
  auto* npc = static_cast<TKUserOrder*>(s->npcOrderList->objectAtIndex(0));
  EXPECT_EQ(npc->dataId, 10);
  EXPECT_EQ(npc->orderType, 2);
  EXPECT_EQ(npc->orderInput, "334005:1");

  s->initTrainOrderList(json(R"({"0":{"dataid":"4"},"1":{"dataid":"5"}})"));
  EXPECT_EQ(s->getTrainOrderlist()->count(), 2u);
  // Unlike initOrderList, a null reply here empties the train order list.
  s->initTrainOrderList(nullptr);
  EXPECT_EQ(s->trainOrderlist->count(), 0u);
}

// Rows are placed by their numeric key, not by their order in the text. Inside each row, the
// string values are also ordered by key.
TEST_F(MarketTest, RechargeRowsKeepTheIndexOrder) {
  TillKeep::TKGameSession* s = session();
  CCArray* target = CCArray::create();
  s->_initRechargeData(target, json(R"({"1":{"0":"b","1":"20"},"0":{"1":"10","0":"a","2":{}},
      "2":"not a row"})"));
  // Three entries are appended: row "0", then row "1", then the non-dictionary value "2".
  ASSERT_EQ(target->count(), 3u);
  // In row "0", the nested dictionary under "2" is skipped, which leaves "a" and "10".
  EXPECT_EQ(strings(static_cast<CCArray*>(target->objectAtIndex(0))), (Texts{"a", "10"}));
  EXPECT_EQ(strings(static_cast<CCArray*>(target->objectAtIndex(1))), (Texts{"b", "20"}));
  // A value that is not a dictionary still takes its slot, as an empty array.
  EXPECT_EQ(static_cast<CCArray*>(target->objectAtIndex(2))->count(), 0u);
  // An empty reply appends nothing, and the existing rows are not cleared.
  s->_initRechargeData(target, json("{}"));
  EXPECT_EQ(target->count(), 3u);  // not emptied
}

// ---------------------------------------------------------------------------
// Merchant missions.

std::string merchant(int finish, const std::string& tasks) {
  // One merchant record: refresh time 100, a finish count, the task string under "str_a", and its
  // own buff 2 expiring at 300.
  return "{\"refreshtime\":\"100\",\"finishtimes\":\"" + std::to_string(finish) +
         "\",\"str_a\":\"" + tasks + "\",\"buffid\":\"2\",\"buffexpiretime\":\"300\"}";
}

// Merchants sit under keys "11" to "13". Key "20" carries the session-wide buff (7, expiring at
// 900), and "itemconfig" the item settings.
std::string dailyMission(int f1, int f2, int f3, const std::string& tasks) {
  return "{\"11\":" + merchant(f1, tasks) + ",\"12\":" + merchant(f2, tasks) +
         ",\"13\":" + merchant(f3, tasks) +
         ",\"20\":{\"buffid\":\"7\",\"buffexpiretime\":\"900\"}" + ",\"itemconfig\":{\"a\":\"1\"}}";
}

// Reads one string field from the i-th task dictionary.
std::string taskField(CCArray* tasks, unsigned i, const char* key) {
  return static_cast<CCDictionary*>(tasks->objectAtIndex(i))->valueForKey(key)->getCString();
}

class MerchantTest : public sessiontest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Level 10 is above the level-six threshold below which merchant events are not counted.
    player()->level = 10;
    // A signing key, so that the board's completion is queued (no server
    // answers it here) rather than refused at once.
    keyDir_ = gamekit::makeTempDir();
    // Writes a one-line key file into the temporary directory for TKSigningKey to read.
    std::ofstream(keyDir_ + "signing.key") << "TESTSALT0123456789ab\n";
    TillKeep::TKSigningKey::setKeyFilePath(keyDir_ + "signing.key");
  }
  void TearDown() override {
    // Teardown clears popups, the shared network controller, the key path and the board, so no
    // dialog carries over into the next test.
    gamekit::resetPopupManager();
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKSigningKey::setKeyFilePath("");
    if (TillKeep::TKMerchantsUI::exists()) TillKeep::TKMerchantsUI::shared()->purgePopup();
    SessionTest::TearDown();
  }
  TillKeep::TKMerchantsUI* board() { return TillKeep::TKMerchantsUI::shared(); }
  std::string keyDir_;
  // 820001 at 4 of 5 (open), 810003 at 0, and a task without a mission row.
  const std::string tasks_ =
      "820001:4:0:0:5:10,810003:0:" + std::to_string(sessiontest::kNow + 60) +
      ":0:1:1,555555:0:0:0:1:1";
};

TEST_F(MerchantTest, TheCurrentMerchantByFinishState) {
  // For each case: finish counts for merchants 11 to 13, then the expected finished count and
  // chosen index. {1,0,0} gives 1 finished and index 1. {1,1,1} gives 3 and index 2. {2,2,2}
  // chooses no merchant.
  struct Case {
    int f1, f2, f3;
    int finished;
    int index;  // -1: none chosen
  } cases[] = {
      {1, 0, 0, 1, 1}, {0, 1, 1, 0, 0}, {1, 1, 1, 3, 2}, {2, 2, 2, 0, -1}, {2, 0, 0, 0, 1}};
  for (const Case& c : cases) {
    // Resetting the manager makes each case start with a fresh session.
    TillKeep::TKGameObjectManager::shared()->reset();
    TillKeep::TKGameSession* s = session();
    // A marker task, so the test can see whether a load replaced the task list.
    CCDictionary* old = sessiontest::texts({{"missionid", "1"}});
    s->merchantTaskList->addObject(old);
    s->onloadDataMerchants(json(dailyMission(c.f1, c.f2, c.f3, tasks_)));
    EXPECT_EQ(s->merchantFinishedCount, c.finished) << c.f1 << c.f2 << c.f3;
    EXPECT_EQ(s->merchantList->count(), 4u);
    if (c.index < 0) {
      EXPECT_EQ(s->merchantTaskList->objectAtIndex(0), old);  // tasks kept
    } else {
      EXPECT_EQ(s->merchantIndex, c.index);
      // Of the three tasks in tasks_, 555555 has no mission row, so only two survive.
      EXPECT_EQ(s->merchantTaskList->count(), 2u);  // the row-less task is dropped
    }
    // The buff comes from key "20", not from the per-merchant buffid 2.
    EXPECT_EQ(s->merchantBuffId, 7);
    EXPECT_EQ(s->merchantBuffExpireTime, 900);
    ASSERT_NE(s->merchantItemConfig, nullptr);
  }
}

TEST_F(MerchantTest, TasksCarryTheirMissionRow) {
  TillKeep::TKGameSession* s = session();
  s->onloadDataMerchants(json(dailyMission(0, 0, 0, tasks_)));
  CCArray* tasks = s->merchantTaskList;
  EXPECT_EQ(taskField(tasks, 0, "missionid"), "820001");
  // Task 820001 was given refresh time 0, which lies in the past, and reads "0".
  EXPECT_EQ(taskField(tasks, 0, "refreshtime"), "0");  // in the past
  EXPECT_EQ(taskField(tasks, 1, "refreshtime"), std::to_string(sessiontest::kNow + 60));
  // goodsNameID, totalComplete and rewardCount are copied from the mission row for 820001.
  EXPECT_EQ(taskField(tasks, 0, "goodsNameID"), "340001");
  EXPECT_EQ(taskField(tasks, 0, "totalComplete"), "5");
  EXPECT_EQ(taskField(tasks, 0, "rewardCount"), "10");
  auto* entry = static_cast<CCDictionary*>(s->merchantList->objectAtIndex(0));
  // Each merchant entry records the reply key it came from.
  EXPECT_STREQ(entry->valueForKey("index")->getCString(), "11");
  // A null answer empties the merchants and keeps the tasks.
  s->onloadDataMerchants(nullptr);
  EXPECT_EQ(s->merchantList->count(), 0u);
  EXPECT_EQ(s->merchantFinishedCount, 0);
  EXPECT_EQ(s->merchantTaskList->count(), 2u);
}

TEST_F(MerchantTest, EventsCountAndACompletedTaskOpensTheDialogOnce) {
  TillKeep::TKGameSession* s = session();
  s->onloadDataMerchants(json(dailyMission(0, 0, 0, tasks_)));
  // One event lifts 820001 from 4 to its total of 5. That marks the task complete and opens the
  // board for this mission in completion mode, type 1.
  s->publicMerchants(820001);
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "detailCount"), "5");
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "iscomplete"), "1");
  EXPECT_EQ(board()->getMissionidType(), 820001);
  EXPECT_EQ(gamekit::currentPopup(), board());
  EXPECT_EQ(board()->getType(), 1);  // in completion mode

  // A further event still counts, to 6. The board remains the current popup and its type returns
  // to 0.
  s->publicMerchants(820001);
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "detailCount"), "6");
  // Still the one dialog, not queued a second time.
  EXPECT_EQ(gamekit::currentPopup(), board());
  EXPECT_EQ(board()->getType(), 0);

  // Silent events count but never touch the dialog.
  board()->setType(7);
  for (int i = 0; i < 12; ++i) s->publicMerchants(810003);
  // 810003 starts at 0, so twelve events read "12".
  EXPECT_EQ(taskField(s->merchantTaskList, 1, "detailCount"), "12");
  EXPECT_EQ(board()->getType(), 7);
  // Exactly one popup was ever queued, so the reset clears one.
  EXPECT_EQ(gamekit::resetPopupManager(), 1);
}

TEST_F(MerchantTest, LoginEventTaskDefersTheDialog) {
  TillKeep::TKGameSession* s = session();
  s->onloadDataMerchants(json(dailyMission(0, 0, 0, "800002:4:0:0:5:10")));
  // Completing the login task 800002 sets merchantsPopupDeferred instead of showing the board.
  s->publicMerchants(800002);
  EXPECT_TRUE(s->merchantsPopupDeferred);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "iscomplete"), "1");
}

TEST_F(MerchantTest, NoCountingBelowLevelSixAfterAllMerchantsOrOnAFriendsFarm) {
  TillKeep::TKGameSession* s = session();
  s->onloadDataMerchants(json(dailyMission(0, 0, 0, tasks_)));
  player()->level = 5;
  s->publicMerchants(820001);
  // At level 5 the event is ignored, and the count stays at 4.
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "detailCount"), "4");

  player()->level = 6;
  board()->setType(7);
  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  {
    gamekit::ScopedNeighbor visit(neighbour);
    s->publicMerchants(820001);
  }
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "detailCount"), "5");  // counted
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "iscomplete"), "0");   // no dialog there
  // On the neighbour's farm the event is counted, and the board's marker type 7 is reset to 0.
  EXPECT_EQ(board()->getType(), 0);

  // All three merchants finished: the reload sets 820001 back to 4, and later events no longer
  // change it.
  s->onloadDataMerchants(json(dailyMission(1, 1, 1, tasks_)));
  EXPECT_EQ(s->merchantFinishedCount, 3);
  board()->setType(7);
  s->publicMerchants(820001);
  // doTaskMerchantsUI also leaves the count and the board type unchanged once every merchant is
  // done.
  s->doTaskMerchantsUI("820001", 9, "0");
  EXPECT_EQ(taskField(s->merchantTaskList, 0, "detailCount"), "4");
  EXPECT_EQ(board()->getType(), 7);

  // A task is complete only at its total of 5 with the flag "0". 555555 is false even at 99
  // because its task was dropped.
  EXPECT_TRUE(s->isTaskComplete("820001", 5, "0"));
  EXPECT_FALSE(s->isTaskComplete("820001", 4, "0"));
  EXPECT_FALSE(s->isTaskComplete("820001", 5, "1"));
  EXPECT_FALSE(s->isTaskComplete("555555", 99, "0"));
}

TEST_F(MerchantTest, TheMerchantAnswerReachesTheSession) {
  TillKeep::TKGameSession* s = session();
  // A null argument, a plain string and a result without "data" all leave the merchant list empty.
  s->merchantsCallBack(nullptr);
  s->merchantsCallBack(CCString::create("not a result"));
  s->merchantsCallBack(TillKeep::TKNetResult::create(0, json("{\"other\":{}}")));
  EXPECT_EQ(s->merchantList->count(), 0u);
  // A result whose "data" holds the daily mission is loaded like onloadDataMerchants. With finish
  // counts {1,0,0}, merchant index 1 is chosen.
  s->merchantsCallBack(
      TillKeep::TKNetResult::create(0, json("{\"data\":" + dailyMission(1, 0, 0, tasks_) + "}")));
  EXPECT_EQ(s->merchantList->count(), 4u);
  EXPECT_EQ(s->merchantIndex, 1);
}

}  // namespace

// Buying from the shop against the local game server: the payment check at
// the drop, the offers of a shortfall (materials, coins) and what they send;
// the server prices and refuses, and a refused purchase is undone exactly.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "MoveTestEnv.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetController.h"
#include "Util/ShopUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "gamekit/PopupKit.h"
#include "gamekit/WarnProbe.h"

using TillKeep::ShopUtil;
using TillKeep::TKGameController;
using TillKeep::TKIsoEntity;

namespace movetest {
namespace {

// Item ids of the shop rows used below; the cases depend on the prices in the trailing notes, e.g.
// the fence's 20 coins leave 19 coins 1 short and 5 coins 15 short.
const int kFence = 290001;     // 1x1, 20 coins, level 1
const int kRoseArch = 290009;  // 2x1, 8 cash
const int kCane = 100705;      // sugarcane: 1 cash a unit, level 5
// Wheat is asked for in exactly the amount the package already holds, so it never appears in a
// shortfall offer.
const int kWheat = 100003;

TKGameController* controller() { return TKGameController::shared(); }
TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }

// Expected cash for missing coins at a coin rate: 149/100 rounds down to 1 and 150/100 rounds up
// to 2; 40/100 would round to 0 and 0 coins need nothing, yet both expect the floor of 1; a rate
// of 0 expects the coin count itself, 7 for 7.
TEST(ShopCoinOffer, CashForMissingCoinsRoundsToTheNearestAndCostsAtLeastOne) {
  const struct {
    int coins, rate, cash;
  } cases[] = {{40, 100, 1}, {149, 100, 1}, {150, 100, 2}, {250, 100, 3},
               {1, 100, 1},  {0, 100, 1},   {1000, 100, 10}, {7, 0, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShopUtil::coinOfferCash(c.coins, c.rate), c.cash) << c.coins << " at " << c.rate;
  }
}

// Needs are comma-separated id:count pairs kept in input order; an empty string gives no pairs.
TEST(ShopNeeds, PairsInOrderMalformedOnesLeftOut) {
  using Needs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(ShopUtil::parseNeeds("100026:3,100030:1"), (Needs{{100026, 3}, {100030, 1}}));
  EXPECT_EQ(ShopUtil::parseNeeds(""), Needs{});
  // 100026 has no count and abc has no numeric id, so both are dropped; the trailing comma adds
  // nothing, leaving only 100030:1.
  EXPECT_EQ(ShopUtil::parseNeeds("100026,abc:2,100030:1,"), (Needs{{100030, 1}}));
  // Counts past the int range are expected to clamp to INT_MAX and INT_MIN rather than wrap.
  EXPECT_EQ(ShopUtil::parseNeeds("100026:99999999999,100030:-99999999999"),
            (Needs{{100026, INT_MAX}, {100030, INT_MIN}}));
}

// Each case logs in as its own buyer against the local server; the shop singleton and any edited
// building row are put back in TearDown so the next case starts clean.
class ShopBuy : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:shop-buyer"));
    gamekit::resetWarnLayer();
    ShopUtil::shared()->doBuyAct();  // nothing held from an earlier case
  }
  void TearDown() override {
    // The offers and the shop close, and their fades end, within this test.
    gamekit::resetPopupManager();
    frames(60);
    // ShopUtil is shared across tests, so the entity and node it holds are cleared here rather
    // than left for the next SetUp.
    ShopUtil::shared()->setIsoEntity(nullptr);
    ShopUtil::shared()->setNode(nullptr);
    // needMaterials edits the shared building row in place; restoring ticket_cost keeps the change
    // from leaking into later tests. Only the last row edited is restored.
    if (row_ != nullptr) row_->ticket_cost = savedNeeds_;
    ServerMoveTest::TearDown();
  }
  // A new object of the shop at (x, y), as the stage holds it at the drop.
  TKIsoEntity* dropped(int itemId, int x, int y) {
    // Returns null when no view is made; the grid cell is converted to screen coordinates so the
    // view stands on the cell the drop would use.
    TKIsoEntity* view = TillKeep::devPanelMakeView(itemId);
    if (view != nullptr) view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
    return view;
  }
  // Sets cash (points) and coins on both the client player and the server's login record, so both
  // sides start the case agreeing.
  void purses(int cash, int coins) {
    player()->points = cash;
    player()->coin = coins;
    setServerLogin("points", std::to_string(cash));
    setServerLogin("coin", std::to_string(coins));
  }
  // Waits until no purchase is awaiting its answer and the network request queue is empty, so
  // server-side checks read the settled state.
  bool settled() {
    return gamekit::pumpUntil([] {
      return controller()->getBuyingEntityArr()->count() == 0 &&
             TillKeep::TKNetController::shared()->requestQueueIsEmpty();
    });
  }
  // Swaps in a material list in the id:count form of the ShopNeeds cases; the old value is kept
  // for TearDown.
  void needMaterials(int itemId, const std::string& needs) {
    row_ = TillKeep::TKModelRows::building(itemId);
    savedNeeds_ = row_->ticket_cost;
    row_->ticket_cost = needs;
  }
  TillKeep::TKBuildingDefault* row_ = nullptr;
  std::string savedNeeds_;
};

// Each case sets the purses, then expects checkCanBuy's answer (1 buys, 0 refuses) and how many
// shortage offers were shown.
TEST_F(ShopBuy, PaymentCheckAtTheDrop) {
  struct Case {
    const char* what;
    int itemId, cash, coins;
    int answer;
    int warnings;  // shortage offers shown
  };
  const Case cases[] = {
      {"coins enough", kFence, 0, 20, 1, 0},
      {"coins short: the coin offer", kFence, 25, 19, 0, 1},
      {"cash enough; its coin price is not looked at", kRoseArch, 8, 0, 1, 0},
      {"cash short: the recharge, no offer", kRoseArch, 7, 5000, 0, 0},
  };
  for (const Case& c : cases) {
    // Reset per case so warnShows counts only this case's offers.
    gamekit::resetWarnLayer();
    player()->points = c.cash;
    player()->coin = c.coins;
    EXPECT_EQ(ShopUtil::shared()->checkCanBuy(c.itemId), c.answer) << c.what;
    EXPECT_EQ(static_cast<int>(gamekit::warnShows().size()), c.warnings) << c.what;
    gamekit::resetPopupManager();
  }
  // The coin offer names the missing coins as the coin item.
  gamekit::resetWarnLayer();
  player()->coin = 5;
  EXPECT_EQ(ShopUtil::shared()->checkCanBuy(kFence), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  // The 20-coin price less the 5 coins held leaves 15, keyed by the coin item id.
  EXPECT_EQ(gamekit::warnShows()[0].at("100021"), "15");
  gamekit::resetPopupManager();
  // A sale price replaces the price, also when it is higher.
  session()->saleItems = engine2d::CCDictionary::create();
  session()->saleItems->retain();
  session()->saleItems->setObject(engine2d::CCString::create("500"), std::to_string(kFence));
  player()->coin = 400;
  EXPECT_EQ(ShopUtil::shared()->checkCanBuy(kFence), 0);
  player()->coin = 500;
  EXPECT_EQ(ShopUtil::shared()->checkCanBuy(kFence), 1);
  // Released and set to null so later checks use the plain price again.
  session()->saleItems->release();
  session()->saleItems = nullptr;
  gamekit::resetPopupManager();
}

// With a stored copy of the fence, checkCanBuy is expected to answer 1 on empty purses.
TEST_F(ShopBuy, StoredCopiesAndMaterialNeedsAreNeverTestedAgainstThePurses) {
  player()->points = 0;
  player()->coin = 0;
  player()->recoverDecoration(kFence, 77);
  EXPECT_EQ(ShopUtil::shared()->checkCanBuy(kFence), 1);
  player()->displayDecoration(kFence);
  // A material need: with every material in the package the answer is 1,
  // whatever the purses hold.
  needMaterials(kRoseArch, "100003:2");
  EXPECT_EQ(ShopUtil::shared()->checkCanBuy(kRoseArch), 1);
  EXPECT_TRUE(gamekit::warnShows().empty());
}

// Level 5 is set on both sides because sugarcane is a level-5 item; the need is 3 cane more than
// held plus exactly the wheat held, so the shortfall is 3 cane only.
TEST_F(ShopBuy, MaterialOfferBuysTheShortfallAtTheServersPrice) {
  setServerLogin("level", "5");
  player()->level = 5;
  const int cane = session()->getItemCountInPackageById(kCane);
  const int wheat = session()->getItemCountInPackageById(kWheat);
  needMaterials(kRoseArch, std::to_string(kCane) + ":" + std::to_string(cane + 3) + "," +
                               std::to_string(kWheat) + ":" + std::to_string(wheat));
  const int cash = player()->points;
  // Checked alone (nothing held): the purchase of the shortfall only.
  ASSERT_EQ(ShopUtil::shared()->checkCanBuy(kRoseArch), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0], (std::map<std::string, std::string>{{"100705", "3"}}));
  // Confirmed: the package holds the shortfall at once, 3 cash are gone.
  engine2d::CCDictionary* shortage = engine2d::CCDictionary::create();
  shortage->setObject(engine2d::CCString::create("3"), "100705");
  // The confirmed shortage is applied before the server answers: 3 cane at 1 cash each takes 3
  // cash at once.
  ShopUtil::shared()->buyNeedSourceBack(shortage);
  EXPECT_EQ(session()->getItemCountInPackageById(kCane), cane + 3);
  EXPECT_EQ(player()->points, cash - 3);
  ASSERT_TRUE(settled());
  // Exactly one BuyItemCommand goes out, its items parameter being the shortage as JSON;
  // afterwards the server's points must match the client's.
  const auto buys = sent("BuyItemCommand");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0], (Params{{"items", "{\"100705\":\"3\"}"}}));
  EXPECT_EQ(serverLogin("points"), std::to_string(cash - 3));
  EXPECT_EQ(player()->points, cash - 3);
}

// 25 cash and 5 coins against the fence's 20 coins: 15 coins short, which the offer record buys
// for 1 cash.
TEST_F(ShopBuy, CoinOfferSendsTheMissingCoinsAndFinishesThePlacement) {
  purses(25, 5);
  TKIsoEntity* fence = dropped(kFence, 0, 0);
  fence->retain();
  ASSERT_EQ(ShopUtil::shared()->checkCanBuy(fence), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  engine2d::CCDictionary* record = engine2d::CCDictionary::create();
  record->setObject(engine2d::CCString::create("15"), "coin");
  record->setObject(engine2d::CCString::create("1"), "point");
  ShopUtil::shared()->coinToCashBack(record);
  // Applied at once: 1 cash for 15 coins, then the fence's 20 coins.
  EXPECT_EQ(player()->points, 24);
  EXPECT_EQ(player()->coin, 0);
  EXPECT_EQ(fence->getParent(), stage->getBuildingLayer());
  ASSERT_TRUE(settled());
  const auto offers = sent("BuySouceByCash");
  ASSERT_EQ(offers.size(), 1u);
  // The command name is spelled as the client sends it; its source JSON names the lackCoinBuy kind
  // and the 15 coins.
  EXPECT_EQ(offers[0], (Params{{"source", "{\"type\":\"lackCoinBuy\",\"num\":\"15\"}"}}));
  // The server-assigned data id expected here is 5.
  EXPECT_EQ(fence->getModel()->dataId, 5);
  EXPECT_EQ(serverLogin("points"), "24");
  EXPECT_EQ(serverLogin("coin"), "0");
  fence->release();
}

// The server holds 0 cash, so it refuses the coin purchase; the client must roll back to 25 cash
// and 5 coins and take the fence off the map.
TEST_F(ShopBuy, ACoinOfferTheServerRefusesLeavesPursesAndMapAsTheServerHasThem) {
  purses(25, 5);
  setServerLogin("points", "0");  // the server knows better
  TKIsoEntity* fence = dropped(kFence, 0, 0);
  fence->retain();
  ASSERT_EQ(ShopUtil::shared()->checkCanBuy(fence), 0);
  engine2d::CCDictionary* record = engine2d::CCDictionary::create();
  record->setObject(engine2d::CCString::create("15"), "coin");
  record->setObject(engine2d::CCString::create("1"), "point");
  // Counted before the callback so an added model would show as a difference.
  const unsigned int models = player()->entityList->count();
  ShopUtil::shared()->coinToCashBack(record);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  EXPECT_EQ(fence->getParent(), nullptr);
  EXPECT_EQ(player()->entityList->count(), models);
  EXPECT_EQ(player()->points, 25);
  EXPECT_EQ(player()->coin, 5);
  EXPECT_EQ(serverLogin("coin"), "5");
  // An empty itemid means the server has no entry 5, so nothing was bought there.
  EXPECT_EQ(serverEntry(5, "itemid"), "");
  fence->release();
}

// Passing a "cancel" string instead of a record declines the offer: the held fence and the
// animal-buy flag are cleared, no buy goes out and the coins stay at 5.
TEST_F(ShopBuy, DecliningTheCoinOfferDropsTheHeldPlacement) {
  purses(25, 5);
  TKIsoEntity* fence = dropped(kFence, 0, 0);
  ASSERT_EQ(ShopUtil::shared()->checkCanBuy(fence), 0);
  ShopUtil::shared()->coinToCashBack(engine2d::CCString::create("cancel"));
  EXPECT_EQ(ShopUtil::shared()->getIsoEntity(), nullptr);
  EXPECT_FALSE(ShopUtil::shared()->getIsAnimalBuy());
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BuySouceByCash"), 0);
  EXPECT_EQ(commandsSeen("building/Buy"), 0);
  EXPECT_EQ(player()->coin, 5);
}

}  // namespace
}  // namespace movetest

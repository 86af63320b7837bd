// Buying, moving and turning map objects against the local game server: the
// server assigns data ids and refuses what it does not allow; each reply
// goes to its own purchase; refusals put the farm back as the server has it.

#include <gtest/gtest.h>


#include <chrono>
#include <functional>
#include <utility>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Util/ShopUtil.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "MoveTestEnv.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKNetController.h"
#include "View/Iso/TKIsoEntity.h"
#include "Ext/TKLocalization.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using TillKeep::GridPoint;
using TillKeep::TKGameController;
using TillKeep::TKIsoEntity;

namespace movetest {
namespace {

const int kFence = 290001;     // 1x1, 20 coins, level 1
const int kGnome = 290005;     // 1x1, level 5: locked for the seed farm (level 3)
const int kRoseArch = 290009;  // 2x1, 8 cash

TKGameController* controller() { return TKGameController::shared(); }
TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

class BuyServer : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:move-player"));
  }
  void moveTo(TKIsoEntity* view, int x, int y) {
    TillKeep::TKEntity* model = view->getModel();
    controller()->setMoveOrigin(view, GridPoint(model->isoX, model->isoY));
    view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
    view->moveToGrid(x, y);
    view->initTiles();
    controller()->doMoved(stage->getBuildingLayer(), view);
  }
};

TEST_F(BuyServer, APurchaseShowsAtOnceAndTakesTheServersDataId) {
  const int coins = player()->coin;
  TKIsoEntity* view = buy(kFence, 0, 0);
  ASSERT_NE(view, nullptr);
  // Shown and paid at once, waiting for its data id.
  EXPECT_EQ(view->getParent(), stage->getBuildingLayer());
  EXPECT_EQ(view->getModel()->dataId, -1);
  EXPECT_EQ(player()->coin, coins - 20);
  EXPECT_EQ(controller()->getLastBuyItemId(), kFence);
  ASSERT_TRUE(answered());
  EXPECT_EQ(view->getModel()->dataId, 5);  // the seed farm holds 1 to 4
  EXPECT_GT(view->getModel()->placeTime, 0);
  EXPECT_EQ(serverEntry(5, "iso_x"), "0");
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 20));
  const auto params = sent("building/Buy");
  ASSERT_EQ(params.size(), 1u);
  const Params want = {{"itemid", "290001"}, {"s_coin", "20"}, {"itemtype", "decoration"},
                       {"iso_x", "0"},       {"iso_y", "0"},   {"buytype", "0"},
                       {"dataid", "-1"}};
  EXPECT_EQ(params[0], want);
}

TEST_F(BuyServer, EachReplyGoesToItsOwnPurchaseARefusalIsUndone) {
  const int coins = player()->coin;
  const unsigned int models = player()->entityList->count();
  TKIsoEntity* locked = buy(kGnome, 0, 0);  // the server refuses it
  TKIsoEntity* fence = buy(kFence, 2, 0);
  locked->retain();
  ASSERT_TRUE(answered());
  // The refused one is gone and paid back; the fence has the first new id.
  EXPECT_EQ(locked->getParent(), nullptr);
  EXPECT_EQ(fence->getModel()->dataId, 5);
  EXPECT_EQ(serverEntry(5, "itemid"), std::to_string(kFence));
  EXPECT_EQ(serverEntry(5, "iso_x"), "2");
  EXPECT_EQ(player()->coin, coins - 20);
  EXPECT_EQ(player()->entityList->count(), models + 1);
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 20));
  locked->release();
}

TEST_F(BuyServer, CashPurchasesPayCashAndFlyTheCashPrice) {
  const int cash = player()->points;
  TKIsoEntity* arch = buy(kRoseArch, 0, 0);
  EXPECT_EQ(player()->points, cash - 8);
  ASSERT_TRUE(answered());
  EXPECT_EQ(arch->getModel()->dataId, 5);
  EXPECT_EQ(serverLogin("points"), std::to_string(cash - 8));
}

TEST_F(BuyServer, MovesTheServerRefusesGoBackTurnsTheServerRefusesTurnBack) {
  TKIsoEntity* fence = buy(kFence, 0, 0);
  ASSERT_TRUE(answered());
  moveTo(fence, 3, 3);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sent("building/Move").size() == 1; }));
  // The seed farm's plot at (20, 20) is not on this stage: the client lets
  // the fence go there, the server does not, and the fence comes back.
  moveTo(fence, 21, 21);
  EXPECT_EQ(fence->getModel()->isoX, 21);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return fence->getModel()->isoX == 3; }));
  EXPECT_EQ(fence->getModel()->isoY, 3);
  EXPECT_EQ(fence->getPosition().x, TillKeep::TKMap::gridToOpengl(3, 3).x);
  EXPECT_EQ(serverEntry(5, "iso_x"), "3");
  const auto moves = sent("building/Move");
  ASSERT_EQ(moves.size(), 2u);
  const Params want = {{"itemid", "290001"}, {"itemtype", "decoration"}, {"iso_x", "21"},
                       {"iso_y", "21"},      {"dataid", "5"}};
  EXPECT_EQ(moves[1], want);

  TKIsoEntity* arch = buy(kRoseArch, 10, 10);  // 2x1
  ASSERT_TRUE(answered());
  fence->retain();
  moveTo(fence, 10, 11);  // right below the arch: turned, the arch would cover it
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "iso_y") == "11"; }));
  controller()->doRotateCmd(arch);
  EXPECT_EQ(arch->getModel()->direction, "1");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return arch->getModel()->direction == "0"; }));
  EXPECT_EQ(serverEntry(6, "direction"), "0");
  moveTo(fence, 12, 12);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "iso_y") == "12"; }));
  // The same turn again: a request identical to the refused one within the
  // same second would be answered from the server's replay cache.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  controller()->doRotateCmd(arch);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(6, "direction") == "1"; }))
      << commandLog();
  controller()->doRotateCmd(arch);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(6, "direction") == "0"; }));
  EXPECT_EQ(arch->getModel()->direction, "0");
  std::vector<std::string> dirs;
  for (const Params& p : sent("building/Rotate")) dirs.push_back(p.back().second);
  EXPECT_EQ(dirs, (std::vector<std::string>{"1", "1", "0"}));
  fence->release();
}

// A turn over a neighbour, refused: the neighbour owns its tile again, and
// the turned object only its own.
TEST_F(BuyServer, ARefusedTurnGivesTheCoveredTileBackToItsOwner) {
  TKIsoEntity* arch = buy(kRoseArch, 10, 10);  // 2x1
  ASSERT_TRUE(answered());
  TKIsoEntity* fence = buy(kFence, 10, 11);
  ASSERT_TRUE(answered());
  TillKeep::TKTile* below = TillKeep::TKTileManager::shared()->getTile(10, 11, 1);
  TillKeep::TKTile* beside = TillKeep::TKTileManager::shared()->getTile(11, 10, 1);
  ASSERT_NE(nullptr, below);
  ASSERT_NE(nullptr, beside);
  ASSERT_EQ(below->getOwner(), fence);
  controller()->doRotateCmd(arch);  // the server refuses: it would cover the fence
  ASSERT_TRUE(gamekit::pumpUntil([&] { return arch->getModel()->direction == "0"; }));
  EXPECT_EQ(below->getOwner(), fence);
  EXPECT_EQ(beside->getOwner(), arch);
}

TEST_F(BuyServer, AMoveBeforeThePurchasesReplyGoesOutWithTheServersId) {
  TKIsoEntity* fence = buy(kFence, 0, 0);
  moveTo(fence, 6, 6);  // still -1: nothing is sent yet
  EXPECT_TRUE(sent("building/Move").empty());
  ASSERT_TRUE(answered());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "iso_x") == "6"; }));
  const auto moves = sent("building/Move");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].back(), (std::pair<std::string, std::string>("dataid", "5")));
}

TEST_F(BuyServer, AStoredCopyIsPlacedFreeAndGoesBackToStorageWhenRefused) {
  // The player holds a stored fence the server does not know of.
  player()->recoverDecoration(kFence, 99);
  const int coins = player()->coin;
  TKIsoEntity* fence = buy(kFence, 0, 0);
  fence->retain();
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(player()->getDecorationInOwnCount(kFence), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sent("building/Buy").size() == 1; }));
  EXPECT_EQ(sent("building/Buy")[0][5], (std::pair<std::string, std::string>("buytype", "1")));
  EXPECT_EQ(sent("building/Buy")[0][6], (std::pair<std::string, std::string>("dataid", "99")));
  ASSERT_TRUE(answered());
  EXPECT_EQ(fence->getParent(), nullptr);
  EXPECT_EQ(player()->getDecorationInOwnCount(kFence), 1);
  EXPECT_EQ(player()->coin, coins);
  fence->release();
}

TEST_F(BuyServer, AStoredCropPlotIsPlacedAsAPlotOfItsOwnModel) {
  // The seed farm's empty plot (data id 1) is in storage on both sides.
  setServerEntry(1, "movingstate", "0");
  TillKeep::TKEntity* stored = player()->getBuilding(1);
  ASSERT_NE(stored, nullptr);
  player()->recoverDecoration(220001, 1);
  const int coins = player()->coin;
  TKIsoEntity* dropped = buy(220001, 0, 0);
  ASSERT_NE(dropped, nullptr);
  // A new plot view of the stored model stands on the drop spot; the
  // dropped view itself is not used and nothing is paid.
  EXPECT_EQ(dropped->getParent(), nullptr);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(stored->isoX, 0);
  EXPECT_EQ(stored->isoY, 0);
  engine2d::CCArray* plots = stage->getEntitiesByItemId(220001);
  ASSERT_EQ(plots->count(), 1u);
  EXPECT_EQ(static_cast<TKIsoEntity*>(plots->objectAtIndex(0))->getModel(), stored);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(1, "movingstate") == "1"; }));
  EXPECT_EQ(serverEntry(1, "iso_x"), "0");
  const Params want = {{"itemid", "220001"}, {"itemtype", "farmland"}, {"iso_x", "0"},
                       {"iso_y", "0"},       {"buytype", "1"},         {"dataid", "1"}};
  EXPECT_EQ(sent("building/Buy")[0], want);
}

TEST_F(BuyServer, ARefusedPurchasePricedInMaterialsGivesThemBack) {
  // The rose arch priced in two materials the seed farm holds (10 wheat, 4
  // of 320001) for this test; the server refuses the spot in the road band.
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(kRoseArch);
  ASSERT_NE(row, nullptr);
  struct Restore {
    TillKeep::TKBuildingDefault* row;
    std::string cost;
    ~Restore() { row->ticket_cost = cost; }
  } restore{row, row->ticket_cost};
  row->ticket_cost = "100003:2,320001:1";
  TillKeep::TKGameSession* game = TillKeep::TKGameObjectManager::shared()->getSession();
  const int wheat = game->getItemCountInPackageById(100003);
  const int other = game->getItemCountInPackageById(320001);
  ASSERT_GE(wheat, 2);
  ASSERT_GE(other, 1);
  const int cash = player()->points;
  const int coins = player()->coin;
  TKIsoEntity* arch = buy(kRoseArch, 30, 27);
  arch->retain();
  EXPECT_EQ(game->getItemCountInPackageById(100003), wheat - 2);
  EXPECT_EQ(game->getItemCountInPackageById(320001), other - 1);
  EXPECT_EQ(player()->points, cash);
  ASSERT_TRUE(answered());
  EXPECT_EQ(arch->getParent(), nullptr);
  EXPECT_EQ(game->getItemCountInPackageById(100003), wheat);
  EXPECT_EQ(game->getItemCountInPackageById(320001), other);
  EXPECT_EQ((std::pair<int, int>(player()->points, player()->coin)),
            (std::pair<int, int>(cash, coins)));
  arch->release();
}

TEST_F(BuyServer, AShopItemDroppedOnAFreeSpotIsBought) {
  TKIsoEntity* item = TillKeep::devPanelMakeView(kFence);
  stage->getMovableLayer()->addChild(item, TillKeep::TKGameIsoStageLayer::kShopDragTag,
                                     TillKeep::TKGameIsoStageLayer::kShopDragTag);
  stage->setIsBuy(true);
  const engine2d::CCPoint at = windowPointOfCell(4, 7);
  touchDown(at.x, at.y);
  touchMove(at.x, at.y);
  EXPECT_TRUE(stage->getIsTint());
  touchUp(at.x, at.y);
  EXPECT_EQ(stage->getMovableLayer()->getChildByTag(TillKeep::TKGameIsoStageLayer::kShopDragTag),
            nullptr);
  EXPECT_EQ(item->getParent(), stage->getBuildingLayer());
  EXPECT_EQ(item->getModel()->isoX, 4);
  EXPECT_EQ(item->getModel()->isoY, 7);
  ASSERT_TRUE(answered());
  EXPECT_EQ(serverEntry(5, "iso_x"), "4");
  EXPECT_EQ(serverEntry(5, "iso_y"), "7");
}

TEST_F(BuyServer, AShopItemThePlayerCannotPayIsNotBought) {
  // 20 coins a fence; the player holds 19 on the screen.
  player()->coin = 19;
  TKIsoEntity* item = TillKeep::devPanelMakeView(kFence);
  item->retain();
  stage->getMovableLayer()->addChild(item, TillKeep::TKGameIsoStageLayer::kShopDragTag,
                                     TillKeep::TKGameIsoStageLayer::kShopDragTag);
  stage->setIsBuy(true);
  const engine2d::CCPoint at = windowPointOfCell(4, 7);
  touchDown(at.x, at.y);
  touchMove(at.x, at.y);
  touchUp(at.x, at.y);
  // The shop offers the missing coins for cash; the player declines.
  TillKeep::ShopUtil::shared()->coinToCashBack(engine2d::CCString::create("cancel"));
  EXPECT_EQ(item->getParent(), nullptr);
  EXPECT_EQ(player()->coin, 19);
  EXPECT_EQ(controller()->getBuyingEntityArr()->count(), 0u);
  EXPECT_EQ(TillKeep::TKTileManager::shared()->getTile(4, 7, 1)->getOwner(), nullptr);
  gamekit::pumpFrames(5);
  EXPECT_TRUE(sent("building/Buy").empty());
  item->release();
}

// Purchases, moves and turns undo their own refusals: the screen goes back
// to what the server has, a short notice says so, and neither the
// server-error popup (whose OK reloads the farm) nor a dropped queue
// follows. The next command goes through as usual.
TEST_F(BuyServer, ARefusalIsUndoneAndToldWithoutTheServerErrorPopupOrAReload) {
  const char* notice = TillKeep::TKLocalization::sharedLocalization()->getRawText("actionRefused");
  ASSERT_NE(notice, nullptr);
  TKIsoEntity* fence = buy(kFence, 0, 0);
  ASSERT_TRUE(answered());
  ASSERT_EQ(fence->getModel()->dataId, 5);
  const int coins = player()->coin;
  const int cash = player()->points;
  const unsigned int models = player()->entityList->count();
  const unsigned int onStage = stage->getBuildingLayer()->getChildrenCount();
  gamekit::resetConfirmLayer();

  struct Case {
    const char* name;
    std::function<bool()> refused;  // sends the command; true once it is undone
  };
  const Case cases[] = {
      {"a purchase without the coins the server has",
       [&] {
         setServerLogin("coin", "5");
         buy(kFence, 4, 0);
         const bool done = answered();
         setServerLogin("coin", std::to_string(coins));
         return done;
       }},
      {"a purchase above the farm's level",
       [&] {
         buy(kGnome, 6, 0);
         return answered();
       }},
      {"a move onto a tile the server has taken",
       [&] {
         // The seed farm's plot at (20, 20) is not on this stage.
         moveTo(fence, 21, 21);
         return gamekit::pumpUntil([&] { return fence->getModel()->isoX == 0; });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gamekit::resetScrollingTexts();
    ASSERT_TRUE(c.refused()) << commandLog();
    gamekit::pumpFrames(3);
    // Undone on screen: purses, models, objects and places as the server has
    // them.
    EXPECT_EQ(player()->coin, coins);
    EXPECT_EQ(player()->points, cash);
    EXPECT_EQ(player()->entityList->count(), models);
    EXPECT_EQ(stage->getBuildingLayer()->getChildrenCount(), onStage);
    EXPECT_EQ((std::pair<int, int>(fence->getModel()->isoX, fence->getModel()->isoY)),
              (std::pair<int, int>(0, 0)));
    EXPECT_EQ(fence->getPosition().x, TillKeep::TKMap::gridToOpengl(0, 0).x);
    // Told by the notice alone.
    EXPECT_EQ(gamekit::scrollingTexts(), std::vector<std::string>{notice});
    // No error dialog: at most the shop the purchase was made from.
    EXPECT_TRUE(gamekit::currentPopup() == nullptr ||
                dynamic_cast<TillKeep::ShopUI*>(gamekit::currentPopup()) != nullptr)
        << typeid(*gamekit::currentPopup()).name();
    EXPECT_EQ(gamekit::confirmState().type, "");
    EXPECT_FALSE(TillKeep::TKNetController::shared()->getClearSendQueue());
  }
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins));

  // The next purchase and move go through.
  TKIsoEntity* next = buy(kFence, 2, 0);
  moveTo(fence, 3, 3);
  ASSERT_TRUE(answered());
  EXPECT_EQ(next->getModel()->dataId, 6);
  EXPECT_EQ(serverEntry(6, "iso_x"), "2");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "iso_x") == "3"; }))
      << commandLog();
  EXPECT_EQ(player()->coin, coins - 20);
}

}  // namespace
}  // namespace movetest

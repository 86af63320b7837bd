// Decorations, obstacles, land patches and storage against the local game
// server: what the screen pays or clears at once, what the server keeps
// after a new login, and the screen going back when the server refuses.

#include <algorithm>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "DecoTestEnv.h"
#include "Dev/TKDevPanel.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCDictionary;
using TillKeep::TKGarbages;
using TillKeep::TKIsoDecoration;

namespace {

using namespace decotest;

class DecoServer : public DecoTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    // The settings list of a test without a server is read again below.
    TillKeep::TKStaticData::purgeShared();
    readGameConfiguration();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.seed = gamekit::gameTestDataDir() + "/deco/" + seedFile;
    options.faults = faults;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    TillKeep::CursorController::shared()->removeCursor();
    stopServer();
    DecoTest::TearDown();
  }

  // Logs in (a new farm the first time) and loads the farm into the model.
  bool login() { return loginAndLoad("dev:deco-player", "deco-device"); }
  TKGarbages* garbage(int dataId) {
    engine2d::CCArray* list = me()->garbageList;
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      auto* g = dynamic_cast<TKGarbages*>(list->objectAtIndex(i));
      if (g != nullptr && g->dataId == dataId) return g;
    }
    return nullptr;
  }
  int count(int itemId) { return session()->getItemCountInPackageById(itemId); }
  // Drags the obstacle's own tool (`itemId`) over it.
  void dragTool(TillKeep::TKIsoGarbage* view, int itemId) {
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->item = TillKeep::TKModelRows::item(itemId);
    tool->kind = 0;
    tool->target = view;
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    view->onFingerOver();
  }
  TillKeep::TKIsoGarbage* obstacle(int dataId) {
    TillKeep::TKIsoGarbage* view = TillKeep::TKIsoGarbage::create();
    view->initData(garbage(dataId));
    view->initSkin();
    holder->addChild(view);
    return view;
  }

  std::vector<std::string> faults;
  std::string seedFile = "deco_farm.json";
};

TEST_F(DecoServer, AnObstacleIsClearedWithItsToolAndStaysCleared) {
  ASSERT_TRUE(login());
  ASSERT_NE(nullptr, garbage(101));
  const int axes = count(100010);
  ASSERT_EQ(3, axes);
  TillKeep::TKIsoGarbage* view = obstacle(101);
  dragTool(view, 100010);
  EXPECT_EQ(axes - 1, count(100010));
  EXPECT_TRUE(view->getIsDestroying());
  EXPECT_EQ(nullptr, TillKeep::CursorController::shared()->getCurrentTool());
  // A tap during the felling does nothing.
  view->onClick();
  EXPECT_TRUE(gamekit::clickTipsShown().empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/GarbageTreeDestroy") == 1; }));
  // The parameters in the order the server reads them.
  const std::string body = lastBodyWith("GarbageTreeDestroy");
  const size_t useCash = body.find("\"useCash\"");
  const size_t dataid = body.find("\"dataid\"");
  const size_t itemtype = body.find("\"itemtype\"");
  const size_t itemid = body.find("\"itemid\"");
  ASSERT_NE(std::string::npos, itemid);
  EXPECT_TRUE(useCash < dataid && dataid < itemtype && itemtype < itemid) << body;
  // Felled and answered: the obstacle leaves the farm.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return view->getParent() == nullptr; }));

  ASSERT_TRUE(login());
  EXPECT_EQ(nullptr, garbage(101));
  EXPECT_EQ(axes - 1, count(100010));
  EXPECT_EQ(45 + 2, me()->exp);
}

TEST_F(DecoServer, ARefusedClearingStandsTheObstacleUpAgain) {
  ASSERT_TRUE(login());
  // The screen believes in a pickaxe the server never gave.
  session()->updatePackageItemCountById(380003, 1);
  TillKeep::TKIsoGarbage* view = obstacle(104);
  dragTool(view, 380003);
  EXPECT_EQ(0, count(380003));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !view->getIsDestroying(); }));
  EXPECT_EQ(1, count(380003));
  EXPECT_NE(nullptr, view->getParent());
  EXPECT_TRUE(view->getSkin()->isVisible());
  EXPECT_EQ(nullptr, view->getDestroyAnimation());
  gamekit::pumpFrames(30);
  EXPECT_NE(nullptr, view->getParent());
}

TEST_F(DecoServer, ToolsOfAnotherKindOrMenuAreIgnored) {
  ASSERT_TRUE(login());
  TillKeep::TKIsoGarbage* view = obstacle(101);
  TillKeep::TKIsoGarbage* other = obstacle(107);
  dragTool(view, 100011);  // the saw does not fell the small tree
  EXPECT_FALSE(view->getIsDestroying());
  TillKeep::GameTool* tool = TillKeep::GameTool::create();
  tool->item = TillKeep::TKModelRows::item(100010);
  tool->target = other;  // taken from the other tree's menu
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  view->onFingerOver();
  EXPECT_FALSE(view->getIsDestroying());
  EXPECT_EQ(3, count(100010));
}

TEST_F(DecoServer, ALandPatchIsBoughtAndTheServerKeepsItOpen) {
  ASSERT_TRUE(login());
  TKGarbages* model = garbage(111);
  ASSERT_NE(nullptr, model);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(model);
  patch->initSkin();
  holder->addChild(patch);
  TillKeep::TKExpanedWallController* walls = TillKeep::TKExpanedWallController::shared();
  EXPECT_EQ(32u, walls->getWallCount());
  EXPECT_FALSE(tile(41, 41)->getisExpaned());
  const int coins = me()->coin;
  ASSERT_TRUE(TillKeep::TKGameController::shared()->expandLand(patch));
  EXPECT_EQ(0u, walls->getWallCount());
  EXPECT_EQ(nullptr, patch->getParent());
  EXPECT_TRUE(tile(41, 41)->getisExpaned());
  EXPECT_EQ(coins - 500, me()->coin);
  EXPECT_EQ(8, count(100007));
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return commandsSeen("building/GarbageLockedSpaceDestroy") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(nullptr, patch->getParent());
  ASSERT_TRUE(login());
  EXPECT_EQ(nullptr, garbage(111));
  EXPECT_EQ(coins - 500, me()->coin);
  EXPECT_EQ(8, count(100009));
}

TEST_F(DecoServer, APatchNeedsEachMaterialAndTheCoinsNotOneMore) {
  // Patch 111: 2 each of 100007..100009 and 500 coins. One short of any is
  // refused on the screen (nothing taken or sent); exactly enough buys it.
  ASSERT_TRUE(login());
  struct Case {
    const char* name;
    int material;  // the one set short, 0 for none
    int coins;
    bool bought;
  } cases[] = {{"one 100008 short", 100008, 500, false},
               {"one coin short", 0, 499, false},
               {"exactly enough", 0, 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int id : {100007, 100008, 100009}) {
      const int want = id == c.material ? 1 : 2;
      session()->updatePackageItemCountById(id, want - count(id));
    }
    me()->coin = c.coins;
    TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
    patch->initData(garbage(111));
    patch->initSkin();
    holder->addChild(patch);
    EXPECT_EQ(c.bought, TillKeep::TKGameController::shared()->expandLand(patch));
    if (c.bought) {
      EXPECT_EQ(0, me()->coin);
      for (int id : {100007, 100008, 100009}) EXPECT_EQ(0, count(id)) << id;
      ASSERT_TRUE(gamekit::pumpUntil(
          [&] { return commandsSeen("building/GarbageLockedSpaceDestroy") == 1; }));
      gamekit::pumpFrames(10);
      EXPECT_EQ(nullptr, patch->getParent());  // the server kept it
    } else {
      EXPECT_EQ(c.coins, me()->coin);
      EXPECT_EQ(c.material != 0 ? 1 : 2, count(c.material != 0 ? c.material : 100007));
      EXPECT_EQ(holder, patch->getParent());
      EXPECT_EQ(0, commandsSeen("building/GarbageLockedSpaceDestroy"));
      patch->removeFromParentAndCleanup(true);
    }
  }
}

TEST_F(DecoServer, APatchPriceIsReadByItsKeys) {
  // A price of one material and the coins: the coins are still the coins.
  ASSERT_TRUE(login());
  TKGarbages* model = garbage(111);
  ASSERT_NE(nullptr, model);
  std::vector<std::string>& tokens = model->garbageRow->input_idVec;
  const std::vector<std::string> saved = tokens;
  tokens = {"100007", "2", "coin", "500"};
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(model);
  patch->initSkin();
  holder->addChild(patch);
  const int coins = me()->coin;
  const bool bought = TillKeep::TKGameController::shared()->expandLand(patch);
  tokens = saved;
  ASSERT_TRUE(bought);
  EXPECT_EQ(coins - 500, me()->coin);
  EXPECT_EQ(8, count(100007));
  EXPECT_EQ(10, count(100008));
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return commandsSeen("building/GarbageLockedSpaceDestroy") == 1; }));
}

TEST_F(DecoServer, ARefusedPatchComesBackWithItsWalls) {
  ASSERT_TRUE(login());
  // The locked patch: the server refuses it.
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(garbage(112));
  patch->initSkin();
  holder->addChild(patch);
  TillKeep::TKExpanedWallController* walls = TillKeep::TKExpanedWallController::shared();
  const unsigned int standing = walls->getWallCount();
  const int coins = me()->coin;
  ASSERT_TRUE(TillKeep::TKGameController::shared()->expandLand(patch));
  EXPECT_EQ(nullptr, patch->getParent());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return patch->getParent() != nullptr; }));
  EXPECT_EQ(standing, walls->getWallCount());
  EXPECT_FALSE(tile(50, 42)->getisExpaned());
  EXPECT_EQ(coins, me()->coin);
  EXPECT_EQ(10, count(100007));
}

TEST_F(DecoServer, TheSeedBarnGrowsByOneStep) {
  ASSERT_TRUE(login());
  ASSERT_EQ(100, me()->seedMax);
  ASSERT_TRUE(
      TillKeep::TKGameController::shared()->upgradeStorage(TillKeep::TKIsoDecoration::kSeedBarn));
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(6, count(100004));
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return session()->seedMaterial == "100004:5,100005:5,100006:5"; }));
  ASSERT_TRUE(login());
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(6, count(100005));
}

TEST_F(DecoServer, ADecorationPutBackKeepsItsDataIdAndLeavesTheFarm) {
  ASSERT_TRUE(login());
  TillKeep::TKEntity* model = me()->getBuilding(12);  // a red fence piece
  ASSERT_NE(nullptr, model);
  TKIsoDecoration* fence = TKIsoDecoration::create();
  fence->initData(model);
  fence->initSkin();
  holder->addChild(fence);
  // A piece joined to it three cells further along x.
  TKIsoDecoration* joined = place(kFence, model->isoX + 3, model->isoY);
  ASSERT_EQ(1, joined->getLinkSkin());
  fence->onDecorationRecover();
  EXPECT_EQ(nullptr, fence->getParent());
  EXPECT_EQ(0, joined->getLinkSkin());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(nullptr, tile(model->isoX + k, model->isoY)->getOwner());
  // Stored with the data id the server knows, so that placing it again
  // names this piece.
  auto* stored = dynamic_cast<engine2d::CCArray*>(
      me()->getDecorationOwn()->objectForKey(static_cast<long>(kFence)));
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(12, dynamic_cast<engine2d::CCInteger*>(stored->lastObject())->getValue());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/DecorationRecover") == 1; }));
  const std::string body = lastBodyWith("DecorationRecover");
  EXPECT_LT(body.find("\"itemtype\""), body.find("\"dataid\"")) << body;
  gamekit::pumpFrames(10);
  ASSERT_TRUE(login());
  EXPECT_EQ(nullptr, me()->getBuilding(12));
}

TEST_F(DecoServer, ARefusedPutBackPlacesTheDecorationAgain) {
  ASSERT_TRUE(login());
  // The server keeps the winnower on the farm.
  TillKeep::TKDecoration* model = decorationModel(TKIsoDecoration::kWinnower, 30, 30, 77);
  TKIsoDecoration* winnower = TKIsoDecoration::create();
  winnower->initData(model);
  holder->addChild(winnower);
  winnower->onDecorationRecover();
  EXPECT_EQ(0u, holder->getChildrenCount());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return holder->getChildrenCount() == 1; }));
  auto* back = dynamic_cast<TKIsoDecoration*>(holder->getChildren()->objectAtIndex(0));
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(model, back->getModel());
  auto* stored = dynamic_cast<engine2d::CCArray*>(
      me()->getDecorationOwn()->objectForKey(static_cast<long>(TKIsoDecoration::kWinnower)));
  EXPECT_TRUE(stored == nullptr || stored->count() == 0);
}

TEST_F(DecoServer, AnArchIsUnlockedForCashAndTheServerKeepsIt) {
  ASSERT_TRUE(login());
  TillKeep::TKExpandArchManager::shared()->addUnlockArch(240005);
  engine2d::CCArray* placed = gamekit::isoStage()->getEntitiesByItemId(240005);
  ASSERT_EQ(1u, placed->count());
  auto* arch = dynamic_cast<TillKeep::TKIsoExpandArch*>(placed->objectAtIndex(0));
  ASSERT_NE(nullptr, arch);
  arch->retain();
  const int cash = me()->points;
  ASSERT_TRUE(TillKeep::TKGameController::shared()->unlockExpandArch(240005));
  EXPECT_EQ(cash - 10, me()->points);
  EXPECT_FALSE(TillKeep::TKExpandArchManager::shared()->isLock(240005));
  EXPECT_EQ("Beach_chair.png", arch->getAnimationName());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/Buy") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(cash - 10, me()->points);
  EXPECT_FALSE(TillKeep::TKExpandArchManager::shared()->isLock(240005));
  arch->removeFromParentAndCleanup(true);
  arch->release();
  // The server keeps it: the farm loads it unlocked, the cash paid.
  ASSERT_TRUE(login());
  EXPECT_EQ(cash - 10, me()->points);
  bool listed = false;
  for (unsigned int i = 0; i < me()->entityList->count(); ++i) {
    auto* model = dynamic_cast<TillKeep::TKEntity*>(me()->entityList->objectAtIndex(i));
    listed = listed || (model != nullptr && model->itemId == 240005);
  }
  EXPECT_TRUE(listed);
}

TEST_F(DecoServer, AnArchTheServerRefusesLocksAgainAndPaysBack) {
  ASSERT_TRUE(login());
  // No arch view on the stage: the unlock goes out for cell (0, 0), not the
  // arch's place, and the server refuses it.
  const int cash = me()->points;
  ASSERT_TRUE(TillKeep::TKGameController::shared()->unlockExpandArch(240006));
  EXPECT_EQ(cash - 20, me()->points);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return me()->points == cash; }));
  EXPECT_TRUE(TillKeep::TKExpandArchManager::shared()->isLock(240006));
  // Not enough cash: nothing is sent.
  me()->points = 19;
  EXPECT_FALSE(TillKeep::TKGameController::shared()->unlockExpandArch(240006));
  EXPECT_EQ(19, me()->points);
  EXPECT_EQ(1, commandsSeen("building/Buy"));
}

TEST_F(DecoServer, TheDeveloperPanelPlaysWhatTheDialogsWillOffer) {
  ASSERT_TRUE(login());
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  TillKeep::TKIsoGarbage* tree = TillKeep::TKIsoGarbage::create();
  tree->initData(garbage(101));
  stage->getBuildingLayer()->addChild(tree);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(garbage(111));
  patch->initSkin();
  stage->getFloorLayer()->addChild(patch);

  EXPECT_TRUE(TillKeep::TKDevPanel::run("Decorations", "Upgrade the seed barn"));
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_TRUE(TillKeep::TKDevPanel::run("Decorations", "Clear an obstacle with its tool"));
  EXPECT_TRUE(tree->getIsDestroying());
  EXPECT_TRUE(TillKeep::TKDevPanel::run("Decorations", "Unlock the next land patch"));
  EXPECT_EQ(nullptr, patch->getParent());
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return commandsSeen("building/StorageUpgrade") == 1 &&
           commandsSeen("building/GarbageTreeDestroy") == 1 &&
           commandsSeen("building/GarbageLockedSpaceDestroy") == 1;
  }));
  gamekit::pumpFrames(10);
  tree->removeFromParentAndCleanup(true);
  ASSERT_TRUE(login());
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(nullptr, garbage(101));
  EXPECT_EQ(nullptr, garbage(111));
}

class DecoServerBigBarns : public DecoServer {
 protected:
  void SetUp() override {
    seedFile = "deco_farm_big_barns.json";
    DecoServer::SetUp();
  }
};

TEST_F(DecoServerBigBarns, TheLastStepsReachSevenHundredFiftyAndNoFurther) {
  // Both barns at 700 with 60 of each material: 700 -> 725 takes 28 of
  // each, 725 -> 750 takes 29, at 750 nothing is taken or sent.
  ASSERT_TRUE(login());
  struct Barn {
    int itemId;
    int first;  // its first material
    int& (*capacity)();
  } barns[] = {{TKIsoDecoration::kSeedBarn, 100004, [] () -> int& { return me()->seedMax; }},
               {TKIsoDecoration::kMaterialBarn, 100007,
                [] () -> int& { return me()->materialMax; }}};
  struct Step {
    int before;
    bool taken;
    int left;  // of each material afterwards
  } steps[] = {{700, true, 32}, {725, true, 3}, {750, false, 3}};
  int sent = 0;
  for (const Barn& barn : barns) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::to_string(barn.itemId) + " at " + std::to_string(step.before));
      ASSERT_EQ(step.before, barn.capacity());
      EXPECT_EQ(step.taken, TillKeep::TKGameController::shared()->upgradeStorage(barn.itemId));
      if (step.taken) ++sent;
      EXPECT_EQ(step.taken ? step.before + 25 : step.before, barn.capacity());
      for (int id = barn.first; id < barn.first + 3; ++id) EXPECT_EQ(step.left, count(id)) << id;
      EXPECT_EQ(50, me()->points);
      ASSERT_TRUE(
          gamekit::pumpUntil([&] { return commandsSeen("building/StorageUpgrade") == sent; }));
    }
  }
  gamekit::pumpFrames(10);
  ASSERT_TRUE(login());
  EXPECT_EQ(750, me()->seedMax);
  EXPECT_EQ(750, me()->materialMax);
  EXPECT_EQ(3, count(100004));
  EXPECT_EQ(3, count(100009));
}

class DecoServerRefusing : public DecoServer {
 protected:
  void SetUp() override {
    faults = {"5xx:command=building/StorageUpgrade,count=20"};
    DecoServer::SetUp();
  }
};

TEST_F(DecoServerRefusing, AStorageStepTheServerDoesNotTakeIsUndone) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(TillKeep::TKGameController::shared()->upgradeStorage(
      TillKeep::TKIsoDecoration::kMaterialBarn));
  EXPECT_EQ(125, me()->materialMax);
  EXPECT_EQ(6, count(100008));
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return me()->materialMax == 100; }, std::chrono::seconds(30)));
  EXPECT_EQ(10, count(100008));
  EXPECT_EQ(50, me()->points);
}

}  // namespace

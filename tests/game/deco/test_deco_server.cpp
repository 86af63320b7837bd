// Decorations, obstacles and the expansion arches against the local game
// server: what the screen pays or clears at once, what the server keeps
// after a new login, and the screen going back when the server refuses.
// (The storage and land-expansion dialogs have files of their own.)

#include <algorithm>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "DecoServerEnv.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKGarbages.h"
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

// The obstacle and decoration cases: a tool dragged over an obstacle.
class DecoServerTools : public DecoServer {
 protected:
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
};

TEST_F(DecoServerTools, AnObstacleIsClearedWithItsToolAndStaysCleared) {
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

TEST_F(DecoServerTools, ARefusedClearingStandsTheObstacleUpAgain) {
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

TEST_F(DecoServerTools, ToolsOfAnotherKindOrMenuAreIgnored) {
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

TEST_F(DecoServerTools, AnObstacleOnTheStageIsClearedByItsToolNotThePanel) {
  ASSERT_TRUE(login());
  TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
  TillKeep::TKIsoGarbage* tree = TillKeep::TKIsoGarbage::create();
  tree->initData(garbage(101));
  stage->getBuildingLayer()->addChild(tree);
  dragTool(tree, tree->getGarbageModel()->getInputId());
  EXPECT_TRUE(tree->getIsDestroying());
  // The obstacle is cleared with its tool, the storage and the land are
  // bought through their dialogs: none of them is on the panel.
  for (const char* gone : {"Clear an obstacle with its tool", "Upgrade the seed barn",
                           "Upgrade the material barn", "Unlock the next land patch"}) {
    EXPECT_FALSE(TillKeep::TKDevPanel::run("Decorations", gone)) << gone;
  }
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return commandsSeen("building/GarbageTreeDestroy") == 1; }));
  gamekit::pumpFrames(10);
  tree->removeFromParentAndCleanup(true);
  ASSERT_TRUE(login());
  EXPECT_EQ(nullptr, garbage(101));
  EXPECT_EQ(100, me()->seedMax);
  EXPECT_EQ(0, commandsSeen("building/StorageUpgrade"));
}

}  // namespace

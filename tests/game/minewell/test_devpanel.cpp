// The developer panel's mine actions against the local game server: open
// the mine, dig, collect. (The wishing well is played through its dialogs:
// tests/game/well.)

#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "MineWellEnv.h"
#include "Model/TKPlayer.h"
#include "View/Iso/TKIsoMine.h"

using TillKeep::TKDevPanel;
using TillKeep::TKEntity;

namespace {

using DevPanelMineWell = minewell::MineWellTest;

TEST_F(DevPanelMineWell, OpenTheMineDigAndCollect) {
  ASSERT_TRUE(start());
  TillKeep::TKMineManager::shared()->addLockedMine();
  TillKeep::TKIsoMine* mine = TillKeep::TKMineManager::shared()->getMine();
  ASSERT_NE(mine, nullptr);
  TKEntity* model = mine->getModel();
  ASSERT_TRUE(TKDevPanel::run("Mine", "Open the mine (buy, finish, complete)"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return model->dataId > 0; }));
  EXPECT_EQ(mine->getMineState(), TillKeep::TKIsoMine::kBuilding);
  ASSERT_TRUE(advance(1));
  ASSERT_TRUE(TKDevPanel::run("Mine", "Open the mine (buy, finish, complete)"));  // cash
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 1; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(advance(1));
  ASSERT_TRUE(TKDevPanel::run("Mine", "Open the mine (buy, finish, complete)"));  // complete
  EXPECT_EQ(model->level, 1);
  EXPECT_EQ(mine->getMineState(), TillKeep::TKIsoMine::kBuilt);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 2; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(model->level, 1);  // the server agreed
  ASSERT_TRUE(advance(1));
  ASSERT_TRUE(TKDevPanel::run("Mine", "Dig with the first tool"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !model->producedList->empty(); }));
  ASSERT_TRUE(advance(1));
  ASSERT_TRUE(TKDevPanel::run("Mine", "Collect an ore"));
  EXPECT_TRUE(model->producedList->empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/MineHarvest") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_TRUE(model->producedList->empty());
}

// Raising the farm changes the player's own record on the server: the
// player (and so the HUD) takes the new experience and coins without a
// restart.
TEST_F(DevPanelMineWell, RaisingTheFarmTakesTheServersNewLevel) {
  ASSERT_TRUE(start());
  ASSERT_NE(player()->exp, 11600);
  // The game controller hears the game's notifications as on the game scene.
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  controller->registerForNotify();
  ASSERT_TRUE(TKDevPanel::run("Mine", "Raise the farm to level 24 with coins and cash"));
  const bool taken = gamekit::pumpUntil([&] {
    TillKeep::TKPlayer* p = player();
    return p != nullptr && p->exp == 11600 && p->coin >= 8000;
  });
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(
      controller);
  EXPECT_TRUE(taken);
}

}  // namespace

// The mine played from its locked state to a collected ore through its taps
// against the local game server, and the developer panel's action that raises
// the farm to the mine's level. (The wishing well is played through its
// dialogs: tests/game/well.)

#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "MineWellEnv.h"
#include "gamekit/PopupKit.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Iso/TKIsoMine.h"

using TillKeep::TKDevPanel;
using TillKeep::TKEntity;

namespace {

using DevPanelMineWell = minewell::MineWellTest;

TEST_F(DevPanelMineWell, OpenedByItsTapsDugAndCollected) {
  ASSERT_TRUE(start());
  TillKeep::TKMineManager::shared()->addLockedMine();
  TillKeep::TKIsoMine* mine = TillKeep::TKMineManager::shared()->getMine();
  ASSERT_NE(mine, nullptr);
  TKEntity* model = mine->getModel();
  // The tap asks to buy; its OK buys.
  mine->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return model->dataId > 0; }));
  EXPECT_EQ(mine->getMineState(), TillKeep::TKIsoMine::kBuilding);
  ASSERT_TRUE(advance(1));
  // The progress bar's speed-up, at its price.
  TillKeep::TKBuildingDefault* row = mine->getBuildingDef();
  ASSERT_NE(row, nullptr);
  const int total = TillKeep::TKModelRows::buildTimeOf(row);
  const int left = model->placeTime + total - TillKeep::CommUtil::getCurrentTime();
  mine->speedUpProducing(TillKeep::ProgressBar::speedUpPrice(row->speed_cash, left, total));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 1; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(advance(1));
  // A tap on the finished building completes it.
  model->setState();
  ASSERT_EQ(model->getBuildState(), TKEntity::kConstructionComplete);
  mine->onClick();
  EXPECT_EQ(model->level, 1);
  EXPECT_EQ(mine->getMineState(), TillKeep::TKIsoMine::kBuilt);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 2; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(model->level, 1);  // the server agreed
  ASSERT_TRUE(advance(1));
  // The tap menu's pick dropped on it digs; a tap collects the ore.
  drop(mine, minewell::kPick);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !model->producedList->empty(); }));
  ASSERT_TRUE(advance(1));
  mine->onClick();
  EXPECT_TRUE(model->producedList->empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/MineHarvest") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_TRUE(model->producedList->empty());
  // What the taps play has left the panel.
  for (const char* gone : {"Open the mine (buy, finish, complete)", "Dig with the first tool",
                           "Collect an ore"}) {
    EXPECT_FALSE(TKDevPanel::run("Mine", gone)) << gone;
  }
}

// Raising the farm changes the player's own record on the server: the
// player (and so the HUD) takes the new level, experience and coins without a
// restart, and stays at the mine's level (the experience is where level 24
// begins; the level-24 row ends at 11520, so more would level up at once).
TEST_F(DevPanelMineWell, RaisingTheFarmTakesTheServersNewLevel) {
  ASSERT_TRUE(start());
  ASSERT_NE(player()->level, 24);
  // The game controller hears the game's notifications as on the game scene.
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  controller->registerForNotify();
  ASSERT_TRUE(TKDevPanel::run("Mine", "Raise the farm to level 24 with coins and cash"));
  const bool taken = gamekit::pumpUntil([&] {
    TillKeep::TKPlayer* p = player();
    return p != nullptr && p->level == 24 && p->coin >= 8000;
  });
  gamekit::pumpFrames(30);
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(
      controller);
  ASSERT_TRUE(taken);
  EXPECT_EQ(player()->level, 24);
  EXPECT_GE(player()->exp, 10303);  // level 23 ends there
  EXPECT_LT(player()->exp, 11520);
  EXPECT_EQ(commandsSeen("user/LevelUp"), 0);
}

}  // namespace

// The HUD's level check against the local game server: the server owns the
// level; the HUD asks once and applies the answer, and a refusal changes
// nothing on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "ControllerTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "gamekit/FarmServer.h"

namespace {

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;
using TillKeep::Gui;
using TillKeep::TKGameObjectManager;

TillKeep::TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Logs in through a relogin against the server (the seed farm: level 3, 45
// experience, 1200 coins, 25 cash).
void logIn() {
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  TillKeep::TKGameController::shared()->setIsFirstLoading(false);
  TillKeep::TKGameController::shared()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
}

TEST_F(GameControllerTest, HudAsksTheServerOnceAndARefusalChangesNothing) {
  // The configuration is read from the game's resources before the server's
  // settings take the resource root over.
  ASSERT_NE(TillKeep::TKDatabaseDefault::shared()->objectForKey(3), nullptr);
  startServer();
  logIn();
  ASSERT_EQ(player()->level, 3);
  Gui* hud = Gui::shared();
  // The experience the client believes in reaches level 3's end (62); the
  // server's record (45) does not.
  player()->exp = 62;
  hud->updateLevelBar();
  EXPECT_TRUE(hud->isLevelUpPending());
  hud->updateLevelBar();  // still waiting: no second request
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !hud->isLevelUpPending(); }));
  const auto sent = controllertest::commandsSent(server_);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "user/LevelUp"), 1);
  EXPECT_EQ(controllertest::paramValue(server_, "user/LevelUp", "level"), "3");
  EXPECT_EQ(player()->level, 3);
  EXPECT_EQ(player()->coin, 1200);
}

TEST_F(GameControllerTest, AchievementStageTheServerRefusesChangesNothing) {
  startServer();
  logIn();
  // The seed farm has no achievement records on the server.
  auto* record = TillKeep::TKUserAchievement::create();
  record->dataId = 40001;
  record->score = 60;
  record->status = "1";
  TKGameObjectManager::shared()->getSession()->userAchievementList->addObject(record);
  TillKeep::AchievementLayer* dialog = TillKeep::AchievementLayer::shared();
  dialog->requestReward(40001, 1);
  EXPECT_TRUE(dialog->isRewardPending());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !dialog->isRewardPending(); }));
  EXPECT_EQ(controllertest::paramValue(server_, "achievement/AchievementReward", "itemindex"),
            "40001");
  EXPECT_EQ(controllertest::paramValue(server_, "achievement/AchievementReward", "statusindex"),
            "1");
  EXPECT_EQ(record->status, "1");
  EXPECT_EQ(player()->exp, 45);
  dialog->purgePopup();
}

}  // namespace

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

}  // namespace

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
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKPopupManager.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "View/Iso/TKIsoDecoration.h"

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

// The decorations of the farm on the game scene's stage.
std::vector<TillKeep::TKIsoDecoration*> stageDecorations() {
  std::vector<TillKeep::TKIsoDecoration*> out;
  engine2d::CCArray* views = gamekit::isoStage()->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    if (auto* d = dynamic_cast<TillKeep::TKIsoDecoration*>(views->objectAtIndex(i))) {
      out.push_back(d);
    }
  }
  return out;
}

// A case logs in with the game scene's stage in use (a case before made
// the scene), the next one reads the configuration anew and logs in: the
// login takes the first farm off the stage, whose decorations must not read
// the rows of the configuration read before (they did, freed, when the
// fixture dropped the rows with the farm still on the stage).
TEST_F(GameControllerTest, AFarmLeftOnTheStageSurvivesTheNextCasesFreshConfiguration) {
  gamekit::isoStage();  // the game scene, as a case before made it
  gamekit::resetGameController();
  // The configuration from the game's resources, read before the server's
  // settings take the resource root over (as the set-up leaves it).
  ASSERT_NE(TillKeep::TKDatabaseDefault::shared()->objectForKey(3), nullptr);
  startServer();
  logIn();
  // The stage places the farm's views a few per frame.
  ASSERT_TRUE(gamekit::pumpUntil([] { return !stageDecorations().empty(); }))
      << "the seed farm has decorations";

  // The next case's set-up, then its server.
  gamekit::useGameResources();
  gamekit::purgeConfiguration();
  EXPECT_TRUE(stageDecorations().empty());
  ASSERT_NE(TillKeep::TKDatabaseDefault::shared()->objectForKey(3), nullptr);
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  server_.useAsGameServer();
  logIn();
  ASSERT_TRUE(gamekit::pumpUntil([] { return !stageDecorations().empty(); }));
  const std::vector<TillKeep::TKIsoDecoration*> again = stageDecorations();
  ASSERT_FALSE(again.empty());
  for (TillKeep::TKIsoDecoration* d : again) {
    TillKeep::TKEntity* model = d->getModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(static_cast<TillKeep::TKDBBaseDefault*>(model->buildingRow),
              TillKeep::TKDatabaseDefault::shared()->objectForKey(model->itemId))
        << "a row of the configuration read now";
  }
  gamekit::purgeConfiguration();
}

// Sets the level and experience of the logged-in player on both sides.
void setLevel(gamekit::FarmServer& server, int level, int exp) {
  ASSERT_TRUE(server.setPlayer(TillKeep::TKStaticData::shared()->getGameuid(),
                               "{\"level\":\"" + std::to_string(level) + "\",\"exp\":\"" +
                                   std::to_string(exp) + "\"}"));
  player()->level = level;
  player()->exp = exp;
}

int levelUpsSent(const gamekit::FarmServer& server) {
  const auto sent = controllertest::commandsSent(server);
  return static_cast<int>(std::count(sent.begin(), sent.end(), "user/LevelUp"));
}

bool levelUpDialogShown() {
  return TillKeep::TKLevelUpLayer1::hasShared() &&
         gamekit::currentPopup() == TillKeep::TKLevelUpLayer1::shared();
}

void dropLevelUpDialog() {
  TillKeep::TKPopupManager::shared()->closeAll();
  if (TillKeep::TKLevelUpLayer1::hasShared()) TillKeep::TKLevelUpLayer1::shared()->purgePopup();
}

TEST_F(GameControllerTest, TheLastLevelRowIsTheLastLevelOnBothSides) {
  // The configuration, read from the game's resources first (see above).
  ASSERT_NE(TillKeep::TKDatabaseDefault::shared()->objectForKey(65), nullptr);
  gamekit::FarmServer::Options options;
  options.control = true;
  startServer(options);
  logIn();
  Gui* hud = Gui::shared();
  struct Case {
    int level;
    int exp;
    int levelAfter;
    int expAfter;
    int dialogLevel;  // 0: no level-up dialog
  };
  // Level 60 ends at 126999 and 61 follows; 64 ends at 2424999; 65 is the
  // last row and ends at the experience cap. Experience above the cap sets
  // level 65 at the cap without reaching any level: no dialog.
  const Case cases[] = {
      {60, 130000, 61, 130000, 61},
      {64, 2425000, 65, 2425000, 65},
      {65, 5924371, 65, 5924371, 0},
      {3, 6000000, 65, 5924371, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.exp));
    setLevel(server_, c.level, c.exp);
    dropLevelUpDialog();
    const int before = levelUpsSent(server_);
    hud->updateLevelBar();
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !hud->isLevelUpPending(); }));
    gamekit::pumpFrames(5);
    EXPECT_EQ(player()->level, c.levelAfter);
    EXPECT_EQ(player()->exp, c.expAfter);
    EXPECT_EQ(levelUpDialogShown(), c.dialogLevel != 0);
    if (c.dialogLevel != 0 && TillKeep::TKLevelUpLayer1::hasShared()) {
      EXPECT_EQ(TillKeep::TKLevelUpLayer1::shared()->getLevel(), c.dialogLevel);
    }
    // Nothing more is asked for: at most the one request, none at the top.
    hud->updateLevelBar();
    EXPECT_FALSE(hud->isLevelUpPending());
    EXPECT_LE(levelUpsSent(server_) - before, 1);
    // No refusal: no error dialog and no new login.
    EXPECT_NE(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  }
  dropLevelUpDialog();
}

TEST_F(GameControllerTest, ALevelUpMadeWhileTheServerIsDownLandsOnceWhenItReturns) {
  ASSERT_NE(TillKeep::TKDatabaseDefault::shared()->objectForKey(3), nullptr);
  gamekit::FarmServer::Options options;
  options.control = true;
  startServer(options);
  logIn();
  // Level 3 ends at 62 experience.
  setLevel(server_, 3, 62);
  Gui* hud = Gui::shared();
  server_.stop();
  hud->updateLevelBar();
  ASSERT_TRUE(hud->isLevelUpPending());
  TillKeep::TKNetController* net = TillKeep::TKNetController::shared();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return net->isResendWaiting(); }));
  ASSERT_TRUE(server_.restart());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !hud->isLevelUpPending(); },
                                 std::chrono::milliseconds(20000)));
  EXPECT_EQ(player()->level, 4);
  EXPECT_EQ(controllertest::commandsRun(server_, "user/LevelUp"), 1);
  EXPECT_NE(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  dropLevelUpDialog();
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

// The newbie tutorial against the local game server: a new device id gets
// the tutorial's farm, the steps the server counted are restored after a
// restart, and the ending closes the tutorial on the server once.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Controller/TKNewTutorialManager.h"
#include "Model/TKFarm.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKNewTutorialScript.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "RecordingActions.h"
#include "TutorialTestEnv.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Iso/TKIsoFarm.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"

using TillKeep::TKNewTutorialManager;
using tutorialtest::session;

namespace {

class TutorialServer : public tutorialtest::TutorialTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetGui();
    TKNewTutorialManager::shared()->stop();
    gamekit::FarmServer::Options options;
    options.newbieTutorial = true;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    TKNewTutorialManager::shared()->stop();
    stopServer();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    TutorialTest::TearDown();
  }
  // A start of the game: login, farm, tutorial started as the world does.
  bool startGame(int serial) {
    if (!login("dev:newbie", "newbie-device", serial)) return false;
    loadFarm();
    if (session()->useGuide1 != 0) {
      TKNewTutorialManager::shared()->start();
      tutorialtest::armRegistry();
    }
    return true;
  }
  std::string loadValue(const char* key) {
    return loadGameData()->valueForKey(key)->getCString();
  }
  bool finished(int row) {
    const std::string& s = TKNewTutorialManager::shared()->getStateArr()[row];
    return s.find('_') != std::string::npos;
  }
};

TEST_F(TutorialServer, HarvestsCountedByTheServerAreRestoredAfterARestart) {
  ASSERT_TRUE(startGame(0));
  EXPECT_EQ(1, session()->useGuide1);
  EXPECT_EQ("", loadValue("guideInfo1"));
  EXPECT_FALSE(finished(33));
  // The six ripe plots harvested as the tutorial asks.
  int harvested = 0;
  for (int dataId = 1; dataId < 40 && harvested < 6; ++dataId) {
    auto* plot = gamekit::farmModel<TillKeep::TKFarm>(dataId);
    if (plot == nullptr || plot->itemId != 220001) continue;
    TillKeep::TKIsoFarm* view = TillKeep::TKIsoFarm::create();
    view->initData(plot);
    plot->setState();
    ASSERT_TRUE(plot->isReadyToHarvest()) << dataId;
    view->_harvestOne();
    view->dispose();
    ++harvested;
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return commandsSeen("building/FarmlandHarvest") == harvested; }));
  }
  ASSERT_EQ(6, harvested);
  EXPECT_EQ("step33_6", TKNewTutorialManager::shared()->getStateArr()[33]);
  gamekit::pumpFrames(10);

  // The game closed and started again: the server's count restores row 33
  // and its neighbours; rows 0 and 1 show again first.
  TKNewTutorialManager::shared()->stop();
  ASSERT_TRUE(startGame(2));
  EXPECT_EQ("FarmlandHarvest320001:6", loadValue("guideInfo1"));
  for (int row = 29; row <= 36; ++row) EXPECT_TRUE(finished(row)) << row;
  EXPECT_FALSE(finished(0));
  EXPECT_FALSE(finished(37));
}

TEST_F(TutorialServer, TheEndingClosesTheTutorialOnTheServerOnce) {
  ASSERT_TRUE(startGame(0));
  TillKeep::TKStaticData::shared()->setVisitBush("InOwnHome");
  TKNewTutorialManager::shared()->stop();
  TKNewTutorialManager::shared()->start();
  tutorialtest::armRegistry();
  TKNewTutorialManager::shared()->onGameTick();
  engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(
      "NEW_TUTORIALNOTIFY", engine2d::CCString::create("npcExit"));
  EXPECT_EQ(0, session()->useGuide1);
  EXPECT_EQ("Finished", TillKeep::TKStaticData::shared()->getVisitBush());
  EXPECT_TRUE(TKNewTutorialManager::shared()->isPaused());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderAddNew") == 1; }));
  EXPECT_NE(std::string::npos, lastBodyWith("OrderAddNew").find("isInit"));
  // A second exit reaches a stopped machine.
  engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(
      "NEW_TUTORIALNOTIFY", engine2d::CCString::create("npcExit"));
  gamekit::pumpFrames(30);
  EXPECT_EQ(1, commandsSeen("order/OrderAddNew"));
  // The next start finds the tutorial over.
  ASSERT_TRUE(startGame(3));
  EXPECT_EQ("0", loadValue("useGuide1"));
  EXPECT_EQ(0, session()->useGuide1);
}

// Every purchase the script asks for fits the shop's limit at the level the
// new player has when the tutorial asks (the chickens come after the first
// level-up): the shop opens again after each one until the step's count is
// bought (a limit of one chicken at level 2 stopped the tutorial after its
// first chicken).
TEST_F(TutorialServer, TheScriptsPurchasesFitTheShopLimitsOfTheirLevel) {
  ASSERT_TRUE(startGame(0));
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  ASSERT_NE(player, nullptr);
  int checked = 0;
  for (int r = 0; r < TillKeep::kNewTutorialRows; ++r) {
    const std::string trigger = TillKeep::totuMapArr_new[r][1];
    if (trigger.rfind("Buy", 0) != 0) continue;
    const int itemId = std::atoi(trigger.c_str() + 3);
    const int count = std::atoi(TillKeep::totuMapArr_new[r][2]);
    TillKeep::TKAnimalDefault* animal = TillKeep::TKModelRows::animal(itemId);
    TillKeep::TKBuildingDefault* building = TillKeep::TKModelRows::building(itemId);
    ASSERT_TRUE(animal != nullptr || building != nullptr) << trigger;
    player->level = std::max(2, animal != nullptr ? animal->unlock_level : building->unlock_level);
    EXPECT_GE(player->getShopItemLimitById(itemId), count)
        << trigger << " at level " << player->level << " (row " << r << ")";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

// The tap-menu tools the script makes blink on the chicken coop are the
// tools the coop's menu offers: its chickens' food and its harvest tool
// (named by the coop's "harvestid"). A name the menu lacks blinks nothing,
// and the player is left without a pointer to the tool.
TEST_F(TutorialServer, TheCoopsBlinkingToolsAreTheToolsItsMenuOffers) {
  TillKeep::TKAnimalDefault* chicken = TillKeep::TKModelRows::animal(10002);
  TillKeep::TKBuildingDefault* coop = TillKeep::TKModelRows::building(220007);
  ASSERT_NE(chicken, nullptr);
  ASSERT_NE(coop, nullptr);
  ASSERT_FALSE(coop->input_idVec.empty());
  EXPECT_EQ(std::atoi(coop->input_idVec[0].c_str()), 10002);
  const int harvestTool = coop->harvestid >= 1 ? coop->harvestid : 220007;
  const struct {
    const char* step;
    std::string tool;
  } cases[] = {
      {"Feed10002", std::to_string(chicken->input_id)},
      {"Harvest10002", std::to_string(harvestTool) + "_harvest"},
  };
  for (const auto& c : cases) {
    const int r = TKNewTutorialManager::shared()->getToturialIndexByName(c.step);
    ASSERT_GT(r, 0) << c.step;
    // The blink is set by the "setTwink:ClickTips,..." row just before.
    std::string twink;
    for (int k = r - 1; k >= 0 && twink.empty(); --k) {
      const std::string action = TillKeep::totuMapArr_new[k][0];
      if (action.rfind("setTwink:ClickTips,", 0) == 0) twink = action.substr(19);
    }
    EXPECT_EQ(twink, c.tool) << c.step;
  }
}

}  // namespace

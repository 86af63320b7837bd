// The first playable farm, end to end against the local game server: the
// game starts in the loading scene, logs in and enters the game scene with
// the farm on stage; a tap on the empty plot opens the tap menu, a seed
// dragged from it onto the plot plants it, the server's clock moves on,
// going home shows the crop ripe, and the harvest tool dragged over it lands
// the crop in the package; every touch goes through the GL view. A
// screenshot of the window after each step goes to the test output
// directory ("first_playable_<n>_<step>.png").

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/LiveGame.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"
#include "testkit/TouchInput.h"

using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKIsoFarm;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCarrot = 320001;  // grows 60 s; 4 in the seed farm's package
constexpr int kEmptyPlot = 1;    // the seed farm's plots: empty, ripe wheat, growing wheat

class FirstPlayable : public gamekit::LiveGameTest {
 protected:
  void SetUp() override {
    gamekit::FarmServer::Options options;
    options.control = true;
    startLiveGame(options, kWidth, kHeight);
  }

  bool framesUntil(const std::function<bool()>& done, int seconds = 60) {
    return gamekit::LiveGameTest::framesUntil(done, seconds, 10);
  }
  // Writes the window as it was last drawn; returns the path.
  std::string screenshot(const std::string& name) {
    pump.step();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(testkit::writePng(path, kWidth, kHeight,
                                  testkit::readPixels(0, 0, kWidth, kHeight)));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  int commandsSeen(const std::string& name) {
    int n = 0;
    for (const auto& request : server.captured()) {
      for (const auto& seen : request.commands) n += seen == name && request.verified ? 1 : 0;
    }
    return n;
  }
  TillKeep::TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  // The middle of a plot in window coordinates (GL, y up).
  engine2d::CCPoint windowOf(TKIsoFarm* plot) {
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    const engine2d::CCPoint p = TillKeep::TKMap::gridToOpengl(plot->getModel()->isoX + 1,
                                                              plot->getModel()->isoY + 1);
    return stage->convertToWorldSpace(p);
  }
  // One touch through the GL view, as the window system enters it.
  void touch(testkit::TouchPhase phase, const engine2d::CCPoint& at) {
    testkit::sendTouch(director->getOpenGLView(), phase, at.x, at.y, 1,
                       static_cast<float>(kHeight));
    pump.step();
  }
  TKIsoFarm* plotView(int dataId) {
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    if (stage == nullptr) return nullptr;
    return dynamic_cast<TKIsoFarm*>(stage->getBuildingLayer()->getChildByTag(dataId));
  }

};

TEST_F(FirstPlayable, StartPlantGrowOnTheServerClockAndHarvest) {
  // Start: the loading scene logs in through the channel and loads the farm.
  ASSERT_TRUE(enterGameAs("first-player"));
  // The farm on stage: the three plots of the seed farm.
  ASSERT_TRUE(framesUntil([&] { return plotView(kEmptyPlot) != nullptr; }));
  for (int plot : {1, 2, 3}) EXPECT_NE(plotView(plot), nullptr) << plot;
  pump.step(30);
  screenshot("first_playable_1_farm");

  // Tap the empty plot: the tap menu opens over it with the seeds.
  const int carrots = session()->getItemCountInPackageById(kCarrot);
  ASSERT_GT(carrots, 0);
  TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  TKIsoFarm* empty = plotView(kEmptyPlot);
  stage->setPosition(stage->getPosition() + engine2d::CCPoint(kWidth / 2, kHeight / 2) -
                     windowOf(empty));
  pump.step(2);
  const engine2d::CCPoint plotAt = windowOf(empty);
  touch(testkit::TouchPhase::kBegin, plotAt);
  touch(testkit::TouchPhase::kEnd, plotAt);
  ASSERT_TRUE(framesUntil([&] {
    TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
    return menu != nullptr && menu->getEntity() == empty && !menu->getToolIds().empty();
  }));
  pump.step(20);
  screenshot("first_playable_2_menu");
  // Drag the carrot seed from the menu onto the plot: one seed leaves the
  // package and the plot is planted.
  TillKeep::ClickTips* menu = TillKeep::ClickTips::peek();
  const std::vector<std::string>& tools = menu->getToolIds();
  int carrotIndex = -1;
  for (size_t i = 0; i < tools.size() && i < TillKeep::ClickTips::kToolsPerPage; ++i) {
    if (tools[i] == std::to_string(kCarrot)) carrotIndex = static_cast<int>(i);
  }
  ASSERT_GE(carrotIndex, 0) << "the carrot is on the menu's first page";
  auto* button = static_cast<engine2d::CCNode*>(
      menu->getActiveButtons()->objectAtIndex(static_cast<unsigned int>(carrotIndex)));
  const engine2d::CCPoint press = button->getParent()->convertToWorldSpace(button->getPosition());
  touch(testkit::TouchPhase::kBegin, press);
  touch(testkit::TouchPhase::kMove, (press + plotAt) * 0.5f);
  touch(testkit::TouchPhase::kMove, plotAt);
  pump.step(2);
  touch(testkit::TouchPhase::kEnd, plotAt);
  EXPECT_EQ(dynamic_cast<TillKeep::TKFarm*>(empty->getModel())->plantId, kCarrot);
  std::printf("\n");
  EXPECT_EQ(session()->getItemCountInPackageById(kCarrot), carrots - 1);
  ASSERT_TRUE(framesUntil([&] { return commandsSeen("building/FarmlandPlant") == 1; }));
  pump.step(30);
  EXPECT_EQ(plotView(kEmptyPlot)->getFarmStatueCacheKey(), 0);
  screenshot("first_playable_3_planted");

  // Two minutes later on the server's clock the player goes home: the farm
  // comes back from "LoadWorld" with the carrots ripe.
  ASSERT_TRUE(server.advanceClock(120));
  TKGameController::shared()->setFirstReply(true);  // the next reply sets the clock
  TKGameController::shared()->loadWorld(true, false);
  EXPECT_EQ(plotView(kEmptyPlot), nullptr);  // the stage is empty until the answer
  ASSERT_TRUE(framesUntil([&] { return plotView(kEmptyPlot) != nullptr; }));
  EXPECT_EQ(commandsSeen("LoadWorld"), 1);
  ASSERT_TRUE(framesUntil([&] { return gamekit::currentPopup() == nullptr; }));
  TKIsoFarm* ripe = plotView(kEmptyPlot);
  auto* model = dynamic_cast<TillKeep::TKFarm*>(ripe->getModel());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->plantId, kCarrot);
  EXPECT_TRUE(model->isReadyToHarvest());
  pump.step(30);
  EXPECT_EQ(ripe->getFarmStatueCacheKey(), 5);
  screenshot("first_playable_4_ripe");

  // Harvest: tap the ripe plot, drag the menu's harvest tool over it; two
  // carrots go into the package and the server agrees.
  TillKeep::TKGameIsoStageLayer* home = TKGameController::shared()->getIsoStage();
  home->setPosition(home->getPosition() + engine2d::CCPoint(kWidth / 2, kHeight / 2) -
                    windowOf(ripe));
  pump.step(2);
  const engine2d::CCPoint ripeAt = windowOf(ripe);
  touch(testkit::TouchPhase::kBegin, ripeAt);
  touch(testkit::TouchPhase::kEnd, ripeAt);
  ASSERT_TRUE(framesUntil([&] {
    TillKeep::ClickTips* tools = TillKeep::ClickTips::peek();
    return tools != nullptr && tools->getEntity() == ripe && !tools->getToolIds().empty();
  }));
  pump.step(20);
  auto* sickle = static_cast<engine2d::CCNode*>(
      TillKeep::ClickTips::peek()->getActiveButtons()->objectAtIndex(0));
  const engine2d::CCPoint grab = sickle->getParent()->convertToWorldSpace(sickle->getPosition());
  touch(testkit::TouchPhase::kBegin, grab);
  touch(testkit::TouchPhase::kMove, (grab + ripeAt) * 0.5f);
  touch(testkit::TouchPhase::kMove, ripeAt);
  touch(testkit::TouchPhase::kEnd, ripeAt);
  EXPECT_EQ(session()->getItemCountInPackageById(kCarrot), carrots + 1);
  ASSERT_TRUE(framesUntil([&] { return commandsSeen("building/FarmlandHarvest") == 1; }));
  pump.step(20);
  screenshot("first_playable_5_harvest");
  // The crop and the experience fly to the HUD and arrive.
  pump.step(600);
  EXPECT_EQ(session()->getItemCountInPackageById(kCarrot), carrots + 1);
  EXPECT_EQ(model->plantId, 0);
  screenshot("first_playable_6_after");
}

}  // namespace

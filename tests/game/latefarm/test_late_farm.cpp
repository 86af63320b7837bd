// The late-game farm (server/latefarm_seed.json) through the real start:
// the loading scene logs in to a local game server started with that farm,
// the game scene comes up with all of the farm's objects as views on the
// stage, the friend list holds the hundred neighbours, and frames of the
// whole farm draw. A screenshot of the window goes to the test output
// directory ("late_farm.png").

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/LiveGame.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class LateFarm : public gamekit::LiveGameTest {
 protected:
  void SetUp() override {
    gamekit::FarmServer::Options options;
    options.seed = std::string(FARM_SOURCE_DIR) + "/server/latefarm_seed.json";
    startLiveGame(options, kWidth, kHeight);
  }

  bool framesUntil(const std::function<bool()>& done, int seconds = 60) {
    return gamekit::LiveGameTest::framesUntil(done, seconds, 5);
  }
  engine2d::CCArray* models() {
    TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    return player != nullptr ? player->entityList : nullptr;
  }
  // The data ids of the map-object views on the stage.
  std::set<int> dataIdsOnStage() {
    std::set<int> ids;
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    if (stage == nullptr) return ids;
    // Paths lie on the floor layer, everything else stands on the building layer.
    for (engine2d::CCNode* layer : {static_cast<engine2d::CCNode*>(stage->getBuildingLayer()),
                                    static_cast<engine2d::CCNode*>(stage->getFloorLayer())}) {
      engine2d::CCArray* views = layer->getChildren();
      for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
        auto* view = dynamic_cast<TillKeep::TKIsoEntity*>(views->objectAtIndex(i));
        if (view != nullptr && view->getModel() != nullptr) ids.insert(view->getModel()->dataId);
      }
    }
    return ids;
  }

};

TEST_F(LateFarm, LogsInToTheGameSceneWithEveryObjectPlaced) {
  ASSERT_TRUE(enterGameAs("late-player", 120));

  // The login's farm in the model: the buildings and pastures of the seed
  // (the animal house and the wishing well are kept apart).
  ASSERT_TRUE(framesUntil([&] { return models() != nullptr && models()->count() >= 990; }))
      << (models() != nullptr ? models()->count() : 0u) << " models";
  // Every model's view on the stage.
  std::map<int, int> wanted;  // data id -> item id
  for (unsigned int i = 0; i < models()->count(); ++i) {
    auto* model = dynamic_cast<TillKeep::TKEntity*>(models()->objectAtIndex(i));
    if (model != nullptr) wanted[model->dataId] = model->itemId;
  }
  framesUntil([&] { return dataIdsOnStage().size() >= wanted.size(); }, 10);
  const std::set<int> shown = dataIdsOnStage();
  std::map<int, int> missing;  // item id -> count
  for (const auto& [dataId, itemId] : wanted) {
    if (shown.count(dataId) == 0) ++missing[itemId];
  }
  std::string missed;
  for (const auto& [itemId, count] : missing) {
    missed += std::to_string(itemId) + " x" + std::to_string(count) + " ";
  }
  EXPECT_TRUE(missing.empty()) << "models without a view: " << missed;

  // The friend list: the hundred neighbours.
  TKGameController::shared()->doLoadFriendData(true);
  TillKeep::TKGameSession* session = TKGameObjectManager::shared()->getSession();
  ASSERT_TRUE(framesUntil([&] {
    return session->gameFriendList != nullptr && session->gameFriendList->count() >= 100;
  })) << (session->gameFriendList != nullptr ? session->gameFriendList->count() : 0u);

  // Frames of the whole farm draw.
  pump.step(30);
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/late_farm.png";
  EXPECT_TRUE(testkit::writePng(path, kWidth, kHeight,
                                testkit::readPixels(0, 0, kWidth, kHeight)));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace

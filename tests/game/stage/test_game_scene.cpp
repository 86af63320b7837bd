// The game scene: the one scene, its layers and zoom limits, what entering
// does and in which order.

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKAudioEngine.h"
#include "StageTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/doubles/FeatureManagers.h"

using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::TKGameScene;

namespace {

// Notes the feature log when "MGameLoaded" arrives.
class LoadedRecorder : public CCObject {
 public:
  // Copies the feature log at the moment "MGameLoaded" arrives, so a test can check which feature
  // calls had already happened before the game announced itself. The sender is kept so it can be
  // compared with the scene layer.
  void onLoaded(CCObject* object) {
    sender = object;
    callsBefore = gamekit::featureCalls().calls();
  }
  CCObject* sender = nullptr;
  std::vector<std::string> callsBefore;
};

// Adds nothing to StageTest, so each case starts in the 1024 x 768 scene built by SetUp.
class GameScene : public stagetest::StageTest {};

TEST_F(GameScene, OneSceneForTheProcess) {
  // Once the containers are cleared, two calls to scene() must give the same scene, holding the
  // one root layer at z order 0.
  gamekit::resetContainers();
  engine2d::CCScene* scene = TKGameScene::scene();
  ASSERT_NE(nullptr, scene);
  EXPECT_EQ(scene, TKGameScene::scene());
  engine2d::CCNode* layer = scene->getChildByTag(TKGameScene::kRootLayerTag);
  ASSERT_NE(nullptr, dynamic_cast<TKGameScene*>(layer));
  EXPECT_EQ(0, layer->getZOrder());
  EXPECT_EQ(1u, scene->getChildrenCount());
}

TEST_F(GameScene, ZoomLimitsFollowTheFrame) {
  const float r = 1.25f;
  // With r = 1.25, a 480 x 320 frame gives a minimum of 0.625 and a 960 x 640 frame gives 0.3375.
  // The maximum, 1.25 * 1.23 * 1.3 = 1.99875, takes no frame size.
  EXPECT_FLOAT_EQ(r * 0.5f, TKGameScene::minimumZoom(r, 480, 320));
  EXPECT_FLOAT_EQ(r * 0.27f, TKGameScene::minimumZoom(r, 960, 640));
  EXPECT_FLOAT_EQ(r * 1.23f * 1.3f, TKGameScene::maximumZoom(r));
  // The scene made in this 1024 x 768 frame.
  const float rate = TillKeep::UIUtil::getResolutionRate(true);
  // The 1024 x 768 frame's minimum is rate * 0.27, written here as 0.3 * 0.9.
  EXPECT_FLOAT_EQ(rate * 0.3f * 0.9f, viewport->getZoomLimitationMin());
  EXPECT_FLOAT_EQ(rate * 1.23f * 1.3f, viewport->getZoomLimitationMax());
  EXPECT_EQ(engine2d::CCRect(0, 0, 7971, 4412).size.width, viewport->getWorldBound().size.width);
  EXPECT_EQ(stage, viewport->getTarget());
  // The controller must hold the same stage, interface layer and viewport that start() read from
  // the scene layer.
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  EXPECT_EQ(stage, controller->getIsoStage());
  EXPECT_EQ(ui, controller->getUILayer());
  EXPECT_EQ(viewport, controller->getMapViewport());
}

TEST_F(GameScene, SmallFramesZoomOutLess) {
  // Drops the default scene and reopens at 480 x 320; the fixture's TearDown then runs again on
  // this second scene.
  StageTest::TearDown();
  start(480, 320);
  const float rate = TillKeep::UIUtil::getResolutionRate(true);
  EXPECT_FLOAT_EQ(rate * 0.5f, viewport->getZoomLimitationMin());
}

TEST_F(GameScene, EnteringAnnouncesTheGameBeforePlacingTheFarm) {
  // The observer has to be in place before start() builds the scene, so the default scene is torn
  // down and the scene is made again while being watched.
  StageTest::TearDown();
  LoadedRecorder recorder;
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      &recorder, callfuncO_selector(LoadedRecorder::onLoaded), "MGameLoaded", nullptr);
  gamekit::resetFeatureManagers();
  // The device model and the effect limit of 40 are set before entering; after entering the limit
  // must read 15.
  TillKeep::TKGlobalData::shared()->model = "GT-I9100G";
  TillKeep::TKAudioEngine::shared()->setEffectLimitSize(40);
  start(1024, 768);
  // The observer and the model are removed straight after entering, so later tests see neither.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(&recorder, "MGameLoaded");
  TillKeep::TKGlobalData::shared()->model.clear();
  EXPECT_EQ(game, recorder.sender);
  // No call logged before the announcement may place the player's map objects, while the full log
  // afterwards must contain that call.
  for (const std::string& call : recorder.callsBefore) {
    EXPECT_EQ(std::string::npos, call.find("addPlayerMapObjects")) << call;
  }
  bool placed = false;
  for (const std::string& call : gamekit::featureCalls().calls()) {
    placed = placed || call.find("addPlayerMapObjects(player)") != std::string::npos;
  }
  EXPECT_TRUE(placed);
  EXPECT_EQ(15, TillKeep::TKAudioEngine::shared()->getEffectLimitSize());
}

}  // namespace

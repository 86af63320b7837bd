// The train drawn by the engine in its four looks, written as a screenshot
// for review: locked, under repair, repaired (the completion still to be
// shown) and leaving with its cargo.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTrainManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKWorkshop.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using TillKeep::TKIsoTrain;
using TillKeep::TKTrainManager;
using TillKeep::TKWorkshop;

namespace {

using TrainScreens = isotest::IsoTest;

TEST_F(TrainScreens, LockedRepairCompleteAndLeaving) {
  testkit::FramePump pump;
  engine2d::CCEGLView* glView = testkit::ensureGLView(1280, 720);
  ASSERT_TRUE(glView->isOpenGLReady());
  glView->setDesignResolutionSize(1280, 720, engine2d::kResolutionExactFit);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(glView);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  TillKeep::TKGameObjectManager::shared()->reset();

  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCLayerColor* ground = engine2d::CCLayerColor::create(engine2d::ccc4(96, 140, 70, 255));
  scene->addChild(ground);
  const long long now = 2000000000;
  gamekit::ScopedDeviceTime deviceTime(now);
  // The working train stands at its station: its train began taking cargo
  // an hour ago.
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  ASSERT_NE(session, nullptr);
  session->trainOrderStart = static_cast<int>(now - 3600);
  TKTrainManager* trains = TKTrainManager::shared();
  struct Look {
    bool locked;
    int dataId, level, placedAgo;
  } looks[] = {{true, -1, 0, 0}, {false, 5, 0, 10}, {false, 5, 0, 100000}, {false, 5, 1, 100000}};
  std::vector<TKIsoTrain*> views;
  for (int i = 0; i < 4; ++i) {
    const Look& look = looks[i];
    trains->setisLockedTrain(look.locked);
    trains->sethasTrain(!look.locked);
    TKWorkshop* model = TKWorkshop::create();
    model->dataId = look.dataId;
    model->itemId = 230037;
    model->buildingRow = TillKeep::TKModelRows::building(230037);
    model->workshopRow = model->buildingRow;
    model->level = look.level;
    model->isoX = 20;
    model->isoY = -43;
    model->placeTime = look.locked ? 0 : static_cast<int>(now - look.placedAgo);
    TKIsoTrain* view = TKIsoTrain::create();
    view->initData(model);
    view->initSkin();
    // The view keeps its place on the map; a holder brings it into its
    // quarter of the picture.
    // The look's node (the locomotive's end of the train) goes to the
    // lower right of the quarter.
    engine2d::CCNode* holder = engine2d::CCNode::create();
    holder->setScale(0.55f);
    auto* node = static_cast<engine2d::CCNode*>(view->getSkin()->getChildren()->objectAtIndex(0));
    const engine2d::CCPoint at(470.0f + 640.0f * static_cast<float>(i % 2),
                               460.0f - 360.0f * static_cast<float>(i / 2));
    holder->setPosition(at - (view->getPosition() + node->getPosition()) * 0.55f);
    ground->addChild(holder);
    holder->addChild(view);
    views.push_back(view);
  }
  EXPECT_EQ(views[0]->getSkinName(), TKIsoTrain::kLockedLook);
  EXPECT_EQ(views[1]->getSkinName(), TKIsoTrain::kConstructionLook);
  EXPECT_EQ(views[2]->getSkinName(), TKIsoTrain::kCompleteLook);
  EXPECT_EQ(views[3]->getSkinName(), "");
  // Drawn in a scene of its own: no stage culls the views against its map.
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  TillKeep::TKGameIsoStageLayer* stage = controller->getIsoStage();
  controller->setIsoStage(nullptr);
  director->runWithScene(scene);
  views[3]->trainLeave(3);
  pump.step(20);  // a third of a second of the drive
  EXPECT_TRUE(views[3]->isMoving());
  const std::string path = testkit::dumpFramebuffer("train_looks");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // Every look draws over the ground in its quarter.
  for (int i = 0; i < 4; ++i) {
    const int x0 = 640 * (i % 2), y0 = 360 * (1 - i / 2);
    bool drawn = false;
    for (int x = x0 + 10; x < x0 + 630 && !drawn; x += 5) {
      for (int y = y0 + 10; y < y0 + 350 && !drawn; y += 5) {
        drawn = !testkit::near(testkit::readPixel(x, y), {96, 140, 70, 255}, 8);
      }
    }
    EXPECT_TRUE(drawn) << i;
  }
  controller->setIsoStage(stage);
  for (TKIsoTrain* v : views) v->dispose();
  ground->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
  TillKeep::TKGameObjectManager::shared()->reset();
  gamekit::resetFeatureManagers();
}

}  // namespace

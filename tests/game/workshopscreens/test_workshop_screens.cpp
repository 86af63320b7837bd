// Workshops drawn by the engine: one under construction, one working on a
// queue of three, one with a pile of three finished products, written as a
// screenshot for review.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKWorkshop.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/GroundScene.h"
#include "testkit/Pixels.h"

using TillKeep::TKEntity;
using TillKeep::TKIsoWorkshop;
using TillKeep::TKWorkshop;

namespace {

using WorkshopScreens = isotest::IsoTest;

TEST_F(WorkshopScreens, BuildingWorkingAndRipe) {
  const long long now = 2000000000;
  gamekit::ScopedDeviceTime deviceTime(now);
  gamekit::GroundScene screen(960, 400);
  ASSERT_TRUE(screen.ready());
  TillKeep::TKGameObjectManager::shared()->reset();

  engine2d::CCLayerColor* ground = screen.ground;
  std::vector<TKIsoWorkshop*> views;
  for (int i = 0; i < 3; ++i) {
    TKWorkshop* model = TKWorkshop::create();
    model->dataId = i + 1;
    model->itemId = 230013;
    model->buildingRow = TillKeep::TKModelRows::building(230013);
    model->workshopRow = model->buildingRow;
    model->grids = 3;
    model->lv = 1;
    model->level = i == 0 ? 0 : 1;
    model->placeTime = static_cast<int>(i == 0 ? now - 10 : now - 100000);
    TKIsoWorkshop* view = TKIsoWorkshop::create();
    view->initData(model);
    for (int k = 0; i > 0 && k < 3; ++k) {
      TKEntity::ProducingInfo info;
      info.itemIdText = "334005";
      info.time = static_cast<int>(now + 120 * k - (i == 2 ? 1000 : 30));
      (i == 1 ? model->producingList : model->producedList)->push_back(info);
    }
    model->setState();
    view->initSkin();
    // The view keeps its place on the map (the stage culls by it); a holder
    // brings that place on screen.
    engine2d::CCNode* holder = engine2d::CCNode::create();
    holder->setPosition(engine2d::CCPoint(160.0f + 310.0f * static_cast<float>(i), 120.0f) -
                        view->getPosition());
    ground->addChild(holder);
    holder->addChild(view);
    // the pile leaves the stage's product layer for this scene
    engine2d::CCNode* pile = view->getRipeContainNode();
    pile->retain();
    pile->removeFromParentAndCleanup(false);
    holder->addChild(pile, 10);
    pile->release();
    view->resetRipeContainPosition();
    views.push_back(view);
  }
  EXPECT_EQ("Machine_Construct_1_SW", views[0]->getSkinName());
  EXPECT_NE(nullptr, views[1]->getWorkshopNode());
  EXPECT_EQ(3u, views[2]->getRipeNode()->getChildrenCount());
  // Drawn in a scene of its own: no stage culls the views against its map.
  TillKeep::TKGameController* controller = TillKeep::TKGameController::shared();
  TillKeep::TKGameIsoStageLayer* stage = controller->getIsoStage();
  controller->setIsoStage(nullptr);
  screen.show(3);
  const std::string path = testkit::dumpFramebuffer("workshops");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // Every workshop draws over the ground in its third of the picture.
  for (int i = 0; i < 3; ++i) {
    bool drawn = false;
    for (int x = 310 * i + 20; x < 310 * i + 300 && !drawn; x += 6) {
      for (int y = 10; y < 390 && !drawn; y += 6) {
        drawn = !testkit::near(testkit::readPixel(x, y), gamekit::GroundScene::kGround, 8);
      }
    }
    EXPECT_TRUE(drawn) << i;
  }
  controller->setIsoStage(stage);
  for (TKIsoWorkshop* v : views) v->dispose();
  screen.finish();
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace

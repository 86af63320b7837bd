// Trees, a pasture and a mushroom tree drawn by the engine: a ripe tree with
// its fruit, a withered tree with its help sign, a pasture with animals and
// a mushroom tree, written as a screenshot for review.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Model/TKActivityGarbages.h"
#include "Model/TKFruit.h"
#include "Model/TKModelRows.h"
#include "Model/TKPasture.h"
#include "game/trees/TreesTestEnv.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Iso/TKIsoPasture.h"
#include "gamekit/GroundScene.h"
#include "testkit/Pixels.h"

namespace {

using TreeScreens = treestest::TreesTest;

const long long kNow = 2000000000;

TEST_F(TreeScreens, TreesPastureAndMushroomTree) {
  gamekit::ScopedDeviceTime clock(kNow);
  gamekit::GroundScene screen(960, 400);
  ASSERT_TRUE(screen.ready());
  engine2d::CCLayerColor* ground = screen.ground;
  auto place = [&](TillKeep::TKIsoEntity* object, float x, float y) {
    object->setPosition(engine2d::CCPoint(x, y));
    ground->addChild(object);
  };
  // A ripe tree in stage 3, and a withered one waiting for a friend.
  struct {
    int harvestCnt, age, helped;
    float x;
  } trees[] = {{5, 4000, 0, 90}, {9, 100, 1, 260}};
  for (const auto& t : trees) {
    TillKeep::TKFruit* model = TillKeep::TKFruit::create();
    model->itemId = 270001;
    model->dataId = 1;
    model->buildingRow = TillKeep::TKModelRows::building(270001);
    model->harvestCnt = t.harvestCnt;
    model->plantTime = static_cast<int>(kNow - t.age);
    model->helpedState = t.helped;
    TillKeep::TKIsoFruit* tree = TillKeep::TKIsoFruit::create();
    tree->initData(model);
    model->setTreeState();
    tree->initSkin();
    place(tree, t.x, 260);
  }
  // A pasture with a hungry, a growing and a ready cow.
  TillKeep::TKPasture* pastureModel = TillKeep::TKPasture::create();
  pastureModel->itemId = 250001;
  pastureModel->dataId = 2;
  pastureModel->buildingRow = TillKeep::TKModelRows::building(250001);
  pastureModel->feedInfo = "10001:0,10001:" + std::to_string(kNow - 100) + ",10001:" +
                           std::to_string(kNow - 4000);
  TillKeep::TKIsoPasture* pasture = TillKeep::TKIsoPasture::create();
  pasture->initData(pastureModel);
  pasture->initSkin();
  place(pasture, 500, 300);
  // A mushroom tree.
  TillKeep::TKActivityGarbages* mushroom = TillKeep::TKActivityGarbages::create();
  mushroom->dataId = 501;
  mushroom->activityGarbageRow = TillKeep::TKModelRows::activityGarbage(610001);
  TillKeep::TKIsoActivityGarbage* event = TillKeep::TKIsoActivityGarbage::create();
  event->initData(mushroom);
  event->initSkin();
  place(event, 820, 200);

  screen.show(20);
  const std::string path = testkit::dumpFramebuffer("trees");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // Something is drawn where the ripe tree stands, over the ground colour.
  int drawn = 0;
  for (int y = 150; y < 380; y += 10) {
    drawn += testkit::near(testkit::readPixel(90, y), gamekit::GroundScene::kGround, 4) ? 0 : 1;
  }
  EXPECT_GT(drawn, 3);

  screen.finish();
}

}  // namespace

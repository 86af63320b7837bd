// Fishponds drawn by the engine at a fixed seed, written as screenshots for
// review: a locked, a stocked and a resting pond; then fishing at the
// stocked one against the local game server: the cast with its line, a
// fish hooked inside the ring, and the catch.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Controller/TKGameController.h"
#include "Util/CommUtil.h"
#include "game/fish/FishTestEnv.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "testkit/FramePump.h"
#include "testkit/Pixels.h"

using engine2d::CCPoint;
using TillKeep::TKIsoFish;
using TillKeep::TKIsoFishpond;

namespace {

class FishScreens : public isotest::WorkshopServerTest {
 protected:
  void TearDown() override {
    TillKeep::CursorController::shared()->removeCursor();
    gamekit::resetContainers();
    TillKeep::TKFishController::setRandomSource(nullptr);
    TillKeep::TKFishController::shared()->reset();
    WorkshopServerTest::TearDown();
  }
};

TKIsoFishpond* pondAt(int id, int plantTime, bool locked, engine2d::CCNode* ground, CCPoint at) {
  TillKeep::TKFishpond* model = TillKeep::TKFishpond::create();
  model->itemId = id;
  model->dataId = -1;
  model->buildingRow = TillKeep::TKModelRows::building(id);
  model->plantTime = plantTime;
  model->setIslock(locked);
  TKIsoFishpond* pond = TKIsoFishpond::create();
  pond->initData(model);
  pond->initSkin();
  // The view keeps its place on the map; a holder brings it on screen.
  engine2d::CCNode* holder = engine2d::CCNode::create();
  holder->setPosition(at - pond->getPosition());
  ground->addChild(holder);
  holder->addChild(pond);
  return pond;
}

std::string shot(const char* name) {
  const std::string path = testkit::dumpFramebuffer(name);
  std::printf("screenshot: %s\n", path.c_str());
  return path;
}

TEST_F(FishScreens, PondsAndFishing) {
  ASSERT_TRUE(login());
  fishtest::RandomFeed feed;
  TillKeep::TKFishController::setRandomSource([&feed] { return feed.next(); });
  testkit::FramePump pump;
  engine2d::CCEGLView* glView = testkit::ensureGLView(960, 400);
  ASSERT_TRUE(glView->isOpenGLReady());
  glView->setDesignResolutionSize(960, 400, engine2d::kResolutionExactFit);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(glView);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  const engine2d::CCRect all(-10000, -10000, 20000, 20000);
  gamekit::setIsoStageViewPorts(all, all);

  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCLayerColor* water = engine2d::CCLayerColor::create(engine2d::ccc4(72, 140, 190, 255));
  scene->addChild(water);
  engine2d::CCNode* cursors = engine2d::CCNode::create();
  scene->addChild(cursors, 10);
  gamekit::setContainer(2600, cursors);
  const int now = TillKeep::CommUtil::getCurrentTime();
  TKIsoFishpond* locked = pondAt(280012, 0, true, water, CCPoint(160, 300));
  TKIsoFishpond* stocked = pondAt(280011, 0, false, water, CCPoint(480, 330));
  TKIsoFishpond* resting = pondAt(280013, now - 60, false, water, CCPoint(800, 300));
  director->runWithScene(scene);
  pump.step(90);
  EXPECT_EQ(locked->getFish(0), nullptr);
  EXPECT_NE(stocked->getFish(2), nullptr);
  EXPECT_NE(resting->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
  EXPECT_FALSE(shot("fishponds").empty());

  // The cast: the rod up and right of the landing point, the line to the bait.
  fishtest::castBait(stocked, CCPoint(60, -40));
  pump.step(130);
  ASSERT_TRUE(stocked->isUpdating());
  const CCPoint bait = stocked->getBaitPosition();
  fishtest::holdRodAt(stocked, bait + CCPoint(70, 60));
  pump.step(10);
  EXPECT_FALSE(shot("fishing_cast").empty());

  // Hooked: the chosen fish at the bait, the ring shrinking round it.
  TKIsoFish* fish = stocked->getFish(stocked->getChosenFish());
  ASSERT_NE(fish, nullptr);
  fish->stopAllActions();
  fish->setPosition(stocked->getBaitPosition());
  stocked->setHook(true);
  for (int i = 0; i < 14 && stocked->getHook(); ++i) {
    if (stocked->getHookPointTaken()) fish->setPosition(stocked->getHookPoint() + CCPoint(30, 8));
    fishtest::holdRodAt(stocked, fish->getPosition() + CCPoint(70, 60));
    pump.step();
  }
  ASSERT_TRUE(stocked->getHook());
  EXPECT_FALSE(shot("fishing_hooked").empty());

  // Held inside until caught: the fish leaps out with its last animation.
  for (int i = 0; i < 120 && stocked->getHook(); ++i) {
    if (stocked->getHookPointTaken()) fish->setPosition(stocked->getHookPoint());
    pump.step();
  }
  EXPECT_FALSE(stocked->getHook());
  pump.step(18);
  EXPECT_FALSE(shot("fishing_catch").empty());
  // The catch reached the server, and the pond rests once the fish is gone.
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    pump.step();
    return stocked->getChildByTag(TKIsoFishpond::kCoolingFishTag) != nullptr;
  }));
  EXPECT_EQ(commandsSeen("FishCmd"), 1);
  pump.step(30);
  EXPECT_FALSE(shot("fishing_resting").empty());

  water->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
}

}  // namespace

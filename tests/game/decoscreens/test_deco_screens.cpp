// Decorations, obstacles and land expansion drawn by the engine, written as
// screenshots for review: a fence line and a road that join, an obstacle
// being felled, the barns and the winnower, a locked patch with its walls
// beside the arches.

#include <cstdio>

#include "../deco/DecoTestEnv.h"
#include "Util/Conf/TKPlayerGarbageItemDefault.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKisoExWall.h"
#include "View/Iso/TKisoExpaned.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKIsoDecoration;

namespace {

using namespace decotest;

// The colour of the ground layer laid under the whole scene in SetUp, so any area no view covers
// shows in the screenshot in this colour.
const engine2d::ccColor4B kGround = engine2d::ccc4(120, 170, 90, 255);

// SetUp makes a 960 x 640 window and a scene holding only the ground layer. centreOn adds the
// world node and moves the holder into it. shoot runs the scene and writes the framebuffer. A test
// must call centreOn before shoot, or its views are never in the scene.
class DecoScreens : public DecoTest {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    view = testkit::ensureGLView(960, 640);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(960, 640, engine2d::kResolutionExactFit);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    scene = engine2d::CCScene::create();
    scene->addChild(engine2d::CCLayerColor::create(kGround));
    // Nothing is culled by the stage's own viewport.
    const engine2d::CCRect everywhere(-100000, -100000, 200000, 200000);
    gamekit::setIsoStageViewPorts(everywhere, everywhere);
  }
  void TearDown() override {
    // world is made only by centreOn, so it is null when a test never centred; its children are
    // removed with cleanup before the director ends.
    if (world != nullptr) world->removeAllChildrenWithCleanup(true);
    director->end();
    // One more frame runs after end() before DecoTest's own teardown.
    pump.step();
    DecoTest::TearDown();
  }
  // The map around cell (cx, cy) in the middle of the window; the test's
  // views are drawn in it.
  void centreOn(int cx, int cy) {
    world = CCNode::create();
    // Shifts the world so cell (cx, cy) lands on the window centre: if gridToOpengl gives (p, q),
    // the world sits at (480 - p, 320 - q).
    world->setPosition(CCPoint(480, 320) - TillKeep::TKMap::gridToOpengl(cx, cy));
    scene->addChild(world);
    // The holder leaves the parent DecoTest gave it and joins the world, so everything placed on
    // it takes the world's offset.
    holder->removeFromParent();
    world->addChild(holder);
  }
  // Runs the scene for `frames` frames (3 unless an animation should have advanced) and dumps the
  // framebuffer under `tag`. It prints the file's path and returns it; the tests only check that
  // the path is not empty.
  std::string shoot(const char* tag, int frames = 3) {
    director->runWithScene(scene);
    pump.step(frames);
    const std::string path = testkit::dumpFramebuffer(tag);
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  TillKeep::TKGarbages* garbageModel(int placement) {
    auto* row = dynamic_cast<TillKeep::TKPlayerGarbageItemDefault*>(
        TillKeep::TKDatabaseDefault::shared()->objectForKey(placement));
    TillKeep::TKGarbages* model = TillKeep::TKGarbages::create();
    model->setData(row);
    return model;
  }

  testkit::FramePump pump;
  engine2d::CCEGLView* view = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  CCNode* world = nullptr;
};

TEST_F(DecoScreens, AFenceLineAndARoadThatJoin) {
  centreOn(10, 10);
  // A fence along x turning along y at its end; a road along y.
  std::vector<TKIsoDecoration*> fence;
  for (int x : {0, 3, 6, 9}) fence.push_back(place(kFence, x, 4));
  for (int y : {7, 10}) fence.push_back(place(kFence, 9, y));
  std::vector<TKIsoDecoration*> road;
  for (int y : {6, 9, 12, 15}) road.push_back(place(kRoad, 2, y));
  place(kLetterBox, 14, 12);
  // Expected link skins in push order: (0,4) gets 0; (3,4), (6,4) and the corner (9,4) get 1;
  // (9,7) and (9,10) along y get 2.
  const int fenceSkins[] = {0, 1, 1, 1, 2, 2};
  for (size_t i = 0; i < fence.size(); ++i) EXPECT_EQ(fenceSkins[i], fence[i]->getLinkSkin()) << i;
  // Only the road pieces at y 9, 12 and 15 are checked; the first piece, at (2,6), is not.
  for (size_t i = 1; i < road.size(); ++i) EXPECT_EQ(2, road[i]->getLinkSkin()) << i;
  EXPECT_FALSE(shoot("fence-road").empty());
}

TEST_F(DecoScreens, AnObstacleBeingCleared) {
  centreOn(10, 12);
  TillKeep::TKIsoGarbage* standing = TillKeep::TKIsoGarbage::create();
  standing->initData(garbageModel(650002));  // big tree at (12, 9)
  standing->initSkin();
  holder->addChild(standing);
  TillKeep::TKIsoGarbage* stone = TillKeep::TKIsoGarbage::create();
  stone->initData(garbageModel(650004));  // boulder at (7, 22)
  // The boulder's model is moved from its data position to (6, 14) before initSkin, so it stands
  // inside the window centred on (10, 12).
  stone->getModel()->isoX = 6;
  stone->getModel()->isoY = 14;
  stone->initSkin();
  holder->addChild(stone);
  TillKeep::TKIsoGarbage* felled = TillKeep::TKIsoGarbage::create();
  TillKeep::TKGarbages* model = garbageModel(650003);  // tall pine
  model->isoX = 8;
  model->isoY = 8;
  felled->initData(model);
  felled->initSkin();
  holder->addChild(felled);
  // The felling starts before shoot, whose 20 frames let the destroy animation run for a while
  // before the capture.
  felled->doDestroyGarbageAction(1);
  ASSERT_NE(nullptr, felled->getDestroyAnimation());
  EXPECT_FALSE(shoot("obstacle-felling", 20).empty());
}

TEST_F(DecoScreens, TheBarnsAndTheWinnower) {
  centreOn(24, 44);
  // The barns' capacities and two package counts are set before the barns are placed, so their
  // views are made with these figures.
  me()->seedMax = 250;
  me()->materialMax = 100;
  session()->updatePackageItemCountById(100001, 150);
  session()->updatePackageItemCountById(100007, 60);
  place(TKIsoDecoration::kSeedBarn, 18, 40);
  place(TKIsoDecoration::kMaterialBarn, 24, 40);
  place(TKIsoDecoration::kWinnower, 31, 40);
  EXPECT_FALSE(shoot("barns").empty());
}

TEST_F(DecoScreens, APatchWithItsWallsAndTheArches) {
  centreOn(36, 44);
  TillKeep::TKGarbages* land = garbageModel(650011);  // 8 x 8 at (40, 40)
  land->isoX = 36;
  land->isoY = 36;
  land->garbageRow = TillKeep::TKModelRows::garbage(600007);
  TillKeep::TKisoExpaned* patch = TillKeep::TKisoExpaned::create();
  patch->initData(land);
  patch->initSkin();
  holder->addChild(patch, -1);
  // The wall pieces live on the stage's floor-wall batch: drawn here over
  // the patch instead.
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      TillKeep::TKisoExWall* wall =
          TillKeep::TKExpanedWallController::shared()->getWall(36 + i, 36 + j);
      if (wall == nullptr || wall->getSprite() == nullptr) continue;
      wall->getSprite()->removeFromParent();
      // Z order 72 + i + j draws the walls in order of i + j, from 72 at (36,36) to 88 at (44,44).
      // All of them sit above the patch at -1 and below the arches at 200.
      holder->addChild(wall->getSprite(), 72 + i + j);
    }
  }
  // Set before the three arches are made, so each arch's initSkin runs with it in place.
  TillKeep::TKExpandArchManager::shared()->setUnlockBuildId(",240005");
  for (int id : {240005, 240006, 240007}) {
    TillKeep::TKIsoExpandArch* arch = TillKeep::TKIsoExpandArch::create();
    // The arches stand on row 46 at x 28, 33 and 38, each id's offset from 240005 times 5.
    TillKeep::TKDecoration* model = decorationModel(id, 28 + (id - 240005) * 5, 46);
    arch->initData(model);
    arch->initSkin();
    holder->addChild(arch, 200);
  }
  EXPECT_FALSE(shoot("patch-walls-arches").empty());
}

}  // namespace

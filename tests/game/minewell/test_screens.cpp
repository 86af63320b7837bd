// The mine and the wishing well drawn by the engine, written as screenshots
// for review: the closed mine and the built mine with ore waiting; the
// well's placeholder, the well at work with the unicorn, and the well with
// finished wishes waiting.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKMineManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Util/CommUtil.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/doubles/WorldDoubles.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

namespace {

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKEntity;

// Fixture that draws real views in a 1000 by 420 GL window over a plain green ground, places mine
// and well views at chosen screen points and dumps the framebuffer to a file.
class MineWellScreens : public isotest::IsoTest {
 protected:
  // Order matters here: IsoTest is set up and the object manager reset first, and the GL view must
  // be ready before the director is given it and the scene is built on top.
  void SetUp() override {
    IsoTest::SetUp();
    TillKeep::TKGameObjectManager::shared()->reset();
    view = testkit::ensureGLView(1000, 420);
    ASSERT_TRUE(view->isOpenGLReady());
    // The design size equals the window size with exact fit, so one design point is one pixel; the
    // pixel read at (2,2) in the mine test relies on this.
    view->setDesignResolutionSize(1000, 420, engine2d::kResolutionExactFit);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    // Both stage viewports are set to a 20000-unit square centred on the origin, which holds every
    // screen point these tests use.
    const engine2d::CCRect all(-10000, -10000, 20000, 20000);
    gamekit::setIsoStageViewPorts(all, all);
    scene = engine2d::CCScene::create();
    ground = engine2d::CCLayerColor::create(engine2d::ccc4(96, 140, 70, 255));
    scene->addChild(ground);
  }
  // The ground's children are removed before the director is ended and one frame pumped; the world
  // doubles and the object manager are reset only after that, and IsoTest is torn down last.
  void TearDown() override {
    ground->removeAllChildrenWithCleanup(true);
    director->end();
    pump.step();
    gamekit::resetWorldDoubles();
    TillKeep::TKGameObjectManager::shared()->reset();
    IsoTest::TearDown();
  }
  // Shows `mapView` with its grid point at `at` on the screen, its ripe
  // pile with it.
  void show(TillKeep::TKIsoWorkshop* mapView, const CCPoint& at) {
    // The holder is offset by the view's own position, so the view lands at `at`: a view at (120,
    // 40) shown at (330, 240) puts the holder at (210, 200).
    CCNode* holder = CCNode::create();
    holder->setPosition(at - mapView->getPosition());
    holder->addChild(mapView);
    // The ripe pile is moved from its own parent into the holder at z 10, so it moves with the
    // view and draws above it; passing false keeps its actions.
    if (CCNode* ripe = mapView->getRipeContainNode()) {
      ripe->removeFromParentAndCleanup(false);
      holder->addChild(ripe, 10);
    }
    ground->addChild(holder);
  }
  // Runs the scene for 30 pumped frames before the dump; the tests treat an empty path as a
  // failure.
  std::string shoot(const char* tag) {
    director->runWithScene(scene);
    pump.step(30);
    const std::string path = testkit::dumpFramebuffer(tag);
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  // Adds one produced entry per id, each with the same `count` in `extra`, so a repeated id gives
  // separate entries: {"100003", "334005", "100003"} gives three.
  static void ripe(TKEntity* model, std::initializer_list<const char*> ids, int count = 1) {
    for (const char* id : ids) {
      TKEntity::ProducingInfo info;
      info.itemIdText = id;
      info.extra = count;
      model->producedList->push_back(info);
    }
  }
  // A new dictionary on each call, holding the two settings that setWishWellData reads.
  static engine2d::CCDictionary* wellSettings() {
    engine2d::CCDictionary* settings = engine2d::CCDictionary::create();
    settings->setObject(engine2d::CCString::create("100003:10:50,334005:3:100"), "wishingItems");
    settings->setObject(engine2d::CCString::create("3600,3000,2400,1800,1200"), "wishingTimes");
    return settings;
  }
  // A level of 0 gives the placeholder form, with placeTime 0. Any higher level gets placeTime 1.
  // The settings are applied before the building row is set.
  TillKeep::TKWishWell* wellModel(int level, int dataId) {
    TillKeep::TKWishWell* model = TillKeep::TKWishWell::create();
    model->itemId = 240004;
    model->level = level;
    model->dataId = dataId;
    model->placeTime = level > 0 ? 1 : 0;
    model->setWishWellData(wellSettings());
    model->buildingRow = TillKeep::TKModelRows::building(240004);
    return model;
  }

  // Steps the frames that shoot and TearDown rely on.
  testkit::FramePump pump;
  engine2d::CCEGLView* view = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  engine2d::CCLayerColor* ground = nullptr;
};

// The closed mine has dataId -1 and no flag for an owned mine. The built one is read with
// setHasMine(true), dataId 5 and level 1, and its four ripe entries give four children in the ripe
// node. The x positions 330 and 820 keep the two apart on the 1000-pixel screen.
TEST_F(MineWellScreens, ClosedMineAndMineWithOre) {
  TillKeep::TKMineManager* mines = TillKeep::TKMineManager::shared();
  TillKeep::TKWorkshop* closedModel = TillKeep::TKWorkshop::create();
  closedModel->dataId = -1;
  closedModel->buildingRow = TillKeep::TKModelRows::building(230025);
  TillKeep::TKIsoMine* closed = TillKeep::TKIsoMine::create();
  closed->initData(closedModel);
  closed->initSkin();
  ASSERT_EQ(closed->getMineState(), TillKeep::TKIsoMine::kClosed);
  show(closed, CCPoint(330, 240));

  mines->setHasMine(true);
  TillKeep::TKWorkshop* builtModel = TillKeep::TKWorkshop::create();
  builtModel->dataId = 5;
  builtModel->level = 1;
  builtModel->placeTime = 1;
  builtModel->buildingRow = TillKeep::TKModelRows::building(230025);
  ripe(builtModel, {"390011", "390012", "390013", "390014"});
  TillKeep::TKIsoMine* built = TillKeep::TKIsoMine::create();
  built->initData(builtModel);
  built->initSkin();
  ASSERT_EQ(built->getMineState(), TillKeep::TKIsoMine::kBuilt);
  ASSERT_EQ(built->getRipeNode()->getChildrenCount(), 4u);
  show(built, CCPoint(820, 240));
  EXPECT_FALSE(shoot("mine_closed_and_with_ore").empty());
  // The corner pixel must still show the ground colour, within 4 per channel, so the frame reached
  // the framebuffer with nothing drawn over that corner.
  EXPECT_TRUE(testkit::near(testkit::readPixel(2, 2), {96, 140, 70, 255}, 4));
}

// Three wells side by side: the level-0 placeholder with the construction skin, a working well
// with its unicorn, and a level-2 well with three ripe entries. That last one has nothing running,
// so it shows kClosed.
TEST_F(MineWellScreens, WellPlaceholderWorkingAndRipe) {
  TillKeep::TKMineManager* mines = TillKeep::TKMineManager::shared();
  TillKeep::TKIsoWishingWell* locked = TillKeep::TKIsoWishingWell::create();
  locked->initData(wellModel(0, -1));
  locked->initSkin();
  ASSERT_EQ(locked->getSkinName(), "Machine_Construct_1_SW");
  show(locked, CCPoint(140, 300));

  // The working and ripe wells are created only after the manager is told the farm owns a well.
  mines->setHasWishWill(true);
  TillKeep::TKWishWell* workingModel = wellModel(1, 3);
  TKEntity::ProducingInfo wish;
  wish.itemIdText = "100003";
  // Due an hour from now, so the wish is still running through the 30 frames of shoot.
  wish.time = TillKeep::CommUtil::getCurrentTime() + 3600;
  wish.extra = 10;
  workingModel->producingList->push_back(wish);
  TillKeep::TKIsoWishingWell* working = TillKeep::TKIsoWishingWell::create();
  working->initData(workingModel);
  working->initSkin();
  ASSERT_NE(working->getUnicorn(), nullptr);
  ASSERT_EQ(working->getShownState(), TillKeep::TKIsoWishingWell::kWorking);
  show(working, CCPoint(520, 300));

  TillKeep::TKWishWell* ripeModel = wellModel(2, 4);
  ripe(ripeModel, {"100003", "334005", "100003"}, 3);
  TillKeep::TKIsoWishingWell* full = TillKeep::TKIsoWishingWell::create();
  full->initData(ripeModel);
  full->initSkin();
  ASSERT_EQ(full->getShownState(), TillKeep::TKIsoWishingWell::kClosed);
  ASSERT_EQ(full->getRipeNode()->getChildrenCount(), 3u);
  show(full, CCPoint(860, 300));
  EXPECT_FALSE(shoot("wishing_well_locked_working_ripe").empty());
}

}  // namespace

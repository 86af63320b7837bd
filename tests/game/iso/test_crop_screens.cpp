// Crop plots drawn by the engine: an empty plot and the growth looks 0 to 5
// side by side, written as a screenshot for review.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "IsoTestEnv.h"
#include "Model/TKFarm.h"
#include "Model/TKModelRows.h"
#include "View/Iso/TKIsoFarm.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using TillKeep::TKFarm;
using TillKeep::TKIsoFarm;

namespace {

using CropScreens = isotest::IsoTest;

TEST_F(CropScreens, EmptyPlotAndEveryGrowthLook) {
  testkit::FramePump pump;
  engine2d::CCEGLView* view = testkit::ensureGLView(960, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  view->setDesignResolutionSize(960, 320, engine2d::kResolutionExactFit);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  TillKeep::TKGameObjectManager::shared()->reset();

  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCLayerColor* ground = engine2d::CCLayerColor::create(engine2d::ccc4(96, 140, 70, 255));
  scene->addChild(ground);
  const long long now = 2000000000;
  gamekit::ScopedDeviceTime deviceTime(now);
  // Ages giving looks 0..5 of a 60 s carrot; -1: empty.
  const int ages[] = {-1, 0, 13, 25, 37, 50, 100};
  for (int i = 0; i < 7; ++i) {
    TKFarm* model = TKFarm::create();
    model->dataId = i + 1;
    model->itemId = 220001;
    model->placeTime = 1;
    model->buildingRow = TillKeep::TKModelRows::building(220001);
    if (ages[i] >= 0) {
      model->plantId = 320001;
      model->plantTime = static_cast<int>(now - ages[i]);
    }
    TKIsoFarm* plot = TKIsoFarm::create();
    plot->initData(model);
    model->setState();
    plot->initSkin();
    plot->setPosition(engine2d::CCPoint(20.0f + 135.0f * static_cast<float>(i), 200.0f));
    ground->addChild(plot);
  }
  director->runWithScene(scene);
  pump.step(3);
  const std::string path = testkit::dumpFramebuffer("looks");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // The ground shows between the plots.
  const testkit::RGBA ground_px = testkit::readPixel(5, 5);
  EXPECT_TRUE(testkit::near(ground_px, {96, 140, 70, 255}, 4));

  ground->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace

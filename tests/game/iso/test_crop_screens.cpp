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
#include "gamekit/GroundScene.h"
#include "testkit/Pixels.h"

using TillKeep::TKFarm;
using TillKeep::TKIsoFarm;

namespace {

using CropScreens = isotest::IsoTest;

TEST_F(CropScreens, EmptyPlotAndEveryGrowthLook) {
  const long long now = 2000000000;
  gamekit::ScopedDeviceTime deviceTime(now);
  gamekit::GroundScene screen(960, 320);
  ASSERT_TRUE(screen.ready());
  TillKeep::TKGameObjectManager::shared()->reset();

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
    screen.ground->addChild(plot);
  }
  screen.show(3);
  const std::string path = testkit::dumpFramebuffer("looks");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // The ground shows between the plots.
  const testkit::RGBA ground_px = testkit::readPixel(5, 5);
  EXPECT_TRUE(testkit::near(ground_px, gamekit::GroundScene::kGround, 4));

  screen.finish();
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace

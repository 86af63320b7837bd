// A golden picture of the background scenery's measured rows (a program of
// its own: the picture is drawn in the process's first GL context).
//
// The golden picture is tests/data/game/stage/scenery_golden.png. When the
// scenery art changes, write it again with (one command line)
//   FARM_UPDATE_GOLDEN=1 SDL_VIDEODRIVER=offscreen build/dev/tests/test_game_scenerygolden
// A pixel matches when every channel is within kChannelTolerance of the
// golden one; the picture matches when at most kMismatchShare of its pixels
// do not.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "View/Layer/IsoStage/TKLayerBG.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/MeasuredScenery.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCPoint;
using TillKeep::TKLayerBG;

namespace {

const int kChannelTolerance = 24;
const double kMismatchShare = 0.005;
const int width = 1024;
const int height = 768;

std::string screenshot(const std::string& name) {
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name + ".png";
  EXPECT_TRUE(testkit::writePng(path, width, height, testkit::readPixels(0, 0, width, height)));
  return path;
}

TEST(SceneryGolden, PictureOfTheMeasuredRows) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  engine2d::CCEGLView* view = testkit::ensureGLView(width, height);
  ASSERT_TRUE(view->isOpenGLReady());
  view->setDesignResolutionSize(width, height, engine2d::kResolutionExactFit);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  testkit::FramePump pump;
  engine2d::CCScene* scene = engine2d::CCScene::create();
  director->runWithScene(scene);
  // The measured rows alone, the whole world in the 1024 x 768 window.
  TKLayerBG* bg = TKLayerBG::createWithScenery(gamekit::measuredScenery());
  ASSERT_NE(nullptr, bg);
  bg->setScale(0.125f);
  bg->setAnchorPoint(CCPoint(0, 0));
  bg->setPosition(CCPoint(0, 0));
  scene->addChild(bg);
  pump.step();
  const std::vector<uint8_t> shot = testkit::readPixels(0, 0, width, height);
  const std::string golden = std::string(FARM_TEST_DATA_DIR) + "/game/stage/scenery_golden.png";
  if (std::getenv("FARM_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(testkit::writePng(golden, width, height, shot));
  }
  auto* image = new engine2d::CCImage();
  ASSERT_TRUE(image->initWithImageFile(golden.c_str())) << golden;
  ASSERT_EQ(width, image->getWidth());
  ASSERT_EQ(height, image->getHeight());
  const int channels = image->hasAlpha() ? 4 : 3;
  long mismatches = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The golden file is top row first; the read-back bottom row first.
      const uint8_t* g = image->getData() + ((height - 1 - y) * width + x) * channels;
      const uint8_t* a = shot.data() + (y * width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int(g[c]) - int(a[c])) > kChannelTolerance) {
          ++mismatches;
          break;
        }
      }
    }
  }
  image->release();
  const double share = double(mismatches) / (width * height);
  EXPECT_LE(share, kMismatchShare) << "see " << screenshot("scenery_golden_actual");
  director->end();
  pump.step();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

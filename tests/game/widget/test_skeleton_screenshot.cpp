// Three generated skeletons animating in a running scene; the picture is
// written to FARM_TEST_OUTPUT_DIR/skeletons_animating.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "SkeletonTestEnv.h"
#include "View/Widget/TKComSpineNode.h"
#include "View/Widget/TKDecorationNode.h"
#include "View/Widget/TKHitAnimalNode.h"
#include "testkit/Pixels.h"

namespace {

using namespace TillKeep;

class SkeletonScreenshot : public widgettest::SceneTest {};

TEST_F(SkeletonScreenshot, ThreeSkeletonsAnimateInTheRunningScene) {
  TKDecorationNode* windmill = TKDecorationNode::create();
  windmill->setState_Decoration("Windmill", 0, true, nullptr);
  windmill->setPosition(engine2d::CCPoint(60, 120));
  TKComSpineNode* glitter = TKComSpineNode::create();
  glitter->setState("Glitter", 0, -1, true);
  glitter->setPosition(engine2d::CCPoint(220, 120));
  TKHitAnimalNode* mole = TKHitAnimalNode::create();
  ASSERT_TRUE(mole->init("Mole", 1, true, nullptr));
  mole->setPosition(engine2d::CCPoint(360, 120));
  for (engine2d::CCNode* n :
       {static_cast<engine2d::CCNode*>(windmill), static_cast<engine2d::CCNode*>(glitter),
        static_cast<engine2d::CCNode*>(mole)}) {
    scene->addChild(n);
  }
  // The skeletons advance only through the scheduler of the running scene.
  pump.step(15, 1.0 / 60);
  EXPECT_NEAR(glitter->skeleton->getCurrent(0)->time, 0.25f, 1e-3);
  EXPECT_NEAR(windmill->skeleton->getCurrent(0)->time, 0.25f * 0.8f, 1e-3);
  drawAlone([&] { scene->visit(); });
  const std::vector<uint8_t> before = testkit::readPixels(0, 0, 480, 320);
  pump.step(15, 1.0 / 60);
  drawAlone([&] { scene->visit(); });
  const std::vector<uint8_t> after = testkit::readPixels(0, 0, 480, 320);
  EXPECT_NE(before, after);  // the poses moved
  // Each figure's root square sits where its node is (bobbing up to 5 px).
  for (int x : {60, 220, 360}) {
    EXPECT_NE(testkit::readPixel(x, 122), (testkit::RGBA{0, 0, 0, 255})) << x;
  }
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/skeletons_animating.png";
  EXPECT_TRUE(testkit::writePng(path, 480, 320, after));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace

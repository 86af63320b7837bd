// Four drawn pet skeletons of the game's resources animating in a running
// scene; the picture is written to FARM_TEST_OUTPUT_DIR/pets_animating.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "SkeletonTestEnv.h"
#include "View/Widget/TKPetNode.h"
#include "gamekit/GameEnv.h"
#include "testkit/Pixels.h"

namespace {

using namespace TillKeep;

class PetScreenshot : public widgettest::SceneTest {
 protected:
  // The game resource directory is appended after the base setup, so the search paths already set
  // keep priority and the pet files are still found.
  void SetUp() override {
    SceneTest::SetUp();
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
  }
};

// The bunny alone is loaded with the "Little_" prefix. Each pet is placed at y 110, with its own x
// and state, and scaled 1.6.
TEST_F(PetScreenshot, FourPetsAnimateInTheRunningScene) {
  const struct {
    const char* kind;
    const char* prefix;
    int state;
    float x;
  } pets[] = {{"kitten", "", 1, 70}, {"puppy", "", 3, 190}, {"bunny", "Little_", 9, 300},
              {"parrot", "", 4, 410}};
  std::vector<TKPetNode*> nodes;
  for (const auto& p : pets) {
    TKPetNode* pet = TKPetNode::create();
    pet->setState(p.prefix, p.kind, p.state, true, nullptr);
    ASSERT_NE(pet->skeleton, nullptr) << p.kind;
    pet->setPosition(engine2d::CCPoint(p.x, 110));
    pet->setScale(1.6f);
    scene->addChild(pet);
    nodes.push_back(pet);
  }
  // 10 plus 12 frames at 60 Hz give about 0.37 s. The check that each track passed 0.3 s shows
  // that the scene's scheduler advanced every pet.
  pump.step(10, 1.0 / 60);
  drawAlone([&] { scene->visit(); });
  const std::vector<uint8_t> before = testkit::readPixels(0, 0, 480, 320);
  pump.step(12, 1.0 / 60);
  drawAlone([&] { scene->visit(); });
  const std::vector<uint8_t> after = testkit::readPixels(0, 0, 480, 320);
  EXPECT_NE(before, after);  // the poses moved
  for (TKPetNode* pet : nodes) {
    EXPECT_GT(pet->skeleton->getCurrent(0)->time, 0.3f);
    // Something is drawn above each pet's feet.
    const int x = static_cast<int>(pet->getPositionX());
    bool drawn = false;
    // An 81-pixel-wide band, from y 115 to 200 above each pet's position, is scanned for any pixel
    // that is not opaque black.
    for (int dx = -40; dx <= 40 && !drawn; dx += 2) {
      for (int y = 115; y <= 200 && !drawn; y += 5) {
        drawn = testkit::readPixel(x + dx, y) != testkit::RGBA{0, 0, 0, 255};
      }
    }
    EXPECT_TRUE(drawn) << pet->getKind();
  }
  // The output directory is created first so the PNG write cannot fail on a missing folder.
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/pets_animating.png";
  EXPECT_TRUE(testkit::writePng(path, 480, 320, after));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace

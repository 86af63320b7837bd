// The game's skeleton (start delay, playing flag, bone extent) and the node
// base.
#include <gtest/gtest.h>

#include <fstream>

#include "SkeletonTestEnv.h"
#include "View/Widget/TKChestNode.h"
#include "View/Widget/TKLoadingModule.h"
#include "View/Widget/TKSkeletonAnimation.h"
#include "View/Widget/TKSkeletonNode.h"
#include "gamekit/GameEnv.h"
#include "Util/Map/TKMap.h"

namespace {

using TillKeep::TKSkeletonAnimation;
using widgettest::frames;

class GameSkeleton : public widgettest::SkeletonTest {
 protected:
  // If the base setup failed fatally, the function returns before building the skeleton, which is
  // why TearDown checks for null before releasing.
  void SetUp() override {
    SkeletonTest::SetUp();
    if (HasFatalFailure()) return;
    skeleton = new TKSkeletonAnimation("Probe.json", "Probe.atlas", 1.0f);
    ASSERT_NE(skeleton->skeleton, nullptr);
  }
  void TearDown() override {
    if (skeleton != nullptr) skeleton->release();
    SkeletonTest::TearDown();
  }
  TKSkeletonAnimation* skeleton = nullptr;
};

// With a delay of 0.5, two 0.2 s frames only raise elapsed to 0.4 while the track time stays 0.
// The third frame passes the delay and applies its full 0.2 s, not the 0.1 s beyond it. Delay and
// elapsed are then reset to 0.
TEST_F(GameSkeleton, StartDelayHoldsUntilPassedThenAdvancesByTheWholeFrame) {
  spTrackEntry* entry = skeleton->setAnimation(0, "Swing", true);
  skeleton->delay = 0.5f;
  frames(skeleton, 2, 0.2f);
  EXPECT_FLOAT_EQ(entry->time, 0);
  EXPECT_FLOAT_EQ(skeleton->elapsed, 0.4f);
  frames(skeleton, 1, 0.2f);  // elapsed 0.6 passes the delay
  EXPECT_FLOAT_EQ(entry->time, 0.2f);
  EXPECT_FLOAT_EQ(skeleton->delay, 0);
  EXPECT_FLOAT_EQ(skeleton->elapsed, 0);
}

TEST_F(GameSkeleton, DelayOfZeroOrBelowNeverHolds) {
  for (float delay : {0.0f, -1.0f}) {
    spTrackEntry* entry = skeleton->setAnimation(0, "Swing", true);
    skeleton->delay = delay;
    frames(skeleton, 1, 0.2f);
    EXPECT_FLOAT_EQ(entry->time, 0.2f) << delay;
  }
}

// With isPlaying false, the track time stays 0 across three frames, yet the extent is still
// measured from the current bone positions.
TEST_F(GameSkeleton, NotPlayingHoldsThePoseButStillMeasures) {
  spTrackEntry* entry = skeleton->setAnimation(0, "Rest", true);
  skeleton->isPlaying = false;
  skeleton->skeleton->bones[0]->x = -40;  // moved by hand: the extent follows
  frames(skeleton, 3, 0.2f);
  EXPECT_FLOAT_EQ(entry->time, 0);
  EXPECT_FLOAT_EQ(skeleton->minX, -40);
  EXPECT_FLOAT_EQ(skeleton->width, 60);  // b2 at 20, root at -40
}

// initSize measures parent-relative bone positions, giving 30 by 15. After a frame the world
// positions give 60 by 30, and minX and minY stay 0 because the origin is always included.
TEST_F(GameSkeleton, ExtentAlwaysContainsTheOriginAndIsZeroBeforeMeasuring) {
  EXPECT_FLOAT_EQ(skeleton->width, 0);
  EXPECT_FLOAT_EQ(skeleton->height, 0);
  skeleton->initSize();  // parent-relative: (0,0), (30,15), (30,15)
  EXPECT_FLOAT_EQ(skeleton->width, 30);
  EXPECT_FLOAT_EQ(skeleton->height, 15);
  skeleton->setAnimation(0, "Rest", true);
  frames(skeleton, 1, 0.1f);  // world: (0,0), (30,15), (60,30)
  EXPECT_FLOAT_EQ(skeleton->minX, 0);
  EXPECT_FLOAT_EQ(skeleton->minY, 0);
  EXPECT_FLOAT_EQ(skeleton->width, 60);
  EXPECT_FLOAT_EQ(skeleton->height, 30);
}

class SkeletonNodeBase : public widgettest::SkeletonTest {};

// A chest node stands in as a concrete skeleton node. Its play-over flag starts false, and
// setPositionByGrid places it at the top corner of the cell.
TEST_F(SkeletonNodeBase, PlayOverFlagAndGridPosition) {
  TillKeep::TKChestNode* node = TillKeep::TKChestNode::create();
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->getisPlayOver());
  node->setisPlayOver(true);
  EXPECT_TRUE(node->getisPlayOver());
  node->setPositionByGrid(3, 4);
  // The top corner of cell (3, 4): (5068 + 32 * (3 - 4), 2993 - 16 * (3 + 4)).
  EXPECT_FLOAT_EQ(node->getPosition().x, 5036);
  EXPECT_FLOAT_EQ(node->getPosition().y, 2881);
  EXPECT_EQ(TillKeep::TKLoadingModule::m_fileName, "loadingMC.png");
}

TEST_F(SkeletonNodeBase, FilesThatExistButDoNotReadGiveNoSkeletonAndDefaultSizes) {
  const std::string dir = gamekit::makeTempDir();
  // The JSON is cut off after its opening while the atlas is a valid copy. The temp directory goes
  // first in the search paths, so "Broken" resolves there.
  std::ofstream(dir + "/Broken.json") << "{\"bones\": [";
  std::ifstream atlas(widgettest::skeletonDir() + "Probe.atlas");
  std::ofstream(dir + "/Broken.atlas") << atlas.rdbuf();
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.insert(paths.begin(), dir + "/");
  files->setSearchPaths(paths);
  TillKeep::TKChestNode* node = TillKeep::TKChestNode::create();
  testkit::LogSink quiet;
  // init still returns true. It leaves no skeleton, attaches no child, and falls back to a 100 by
  // 100 size.
  EXPECT_TRUE(node->init("Broken", 0, false, nullptr));
  EXPECT_EQ(node->skeleton, nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_FLOAT_EQ(node->getWidth(), 100);
  EXPECT_FLOAT_EQ(node->getHeight(), 100);
}

}  // namespace

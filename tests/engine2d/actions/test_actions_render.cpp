// What a running action puts on screen: a move carries an outline across a
// 480 x 320 headless view, frame by frame.

#include <GLES2/gl2.h>

#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLFixtures.h"
#include "testkit/OutlineNode.h"
#include "testkit/Pixels.h"

using namespace engine2d;

namespace {

class ActionRenderTest : public testkit::DirectorGLFixture {
 protected:
  // The red columns of one pixel row: first and last, or -1 when none.
  static std::pair<int, int> redSpan(int y) {
    const std::vector<uint8_t> row = testkit::readPixels(0, y, 480, 1);
    int first = -1, last = -1;
    for (int x = 0; x < 480; ++x) {
      const uint8_t* p = &row[x * 4];
      if (p[0] > 200 && p[1] < 50 && p[2] < 50) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
};

TEST_F(ActionRenderTest, AMoveCarriesTheOutlineAcrossTheViewInOneSecond) {
  CCScene* scene = CCScene::create();
  // Spans pixels 15..24 x 155..164.
  testkit::OutlineNode* outline = testkit::OutlineNode::createCentered(CCPoint(20, 160));
  scene->addChild(outline);
  director->runWithScene(scene);
  pump.step();  // the scene enters and is drawn once

  outline->runAction(CCMoveTo::create(1.0f, CCPoint(420, 160)));
  // The middle row crosses the outline's two side bars.
  const int row = 160;
  for (int frame = 1; frame <= 61; ++frame) {
    pump.step();
    const std::pair<int, int> span = redSpan(row);
    ASSERT_GE(span.first, 0) << "frame " << frame << ": no outline on row " << row;
    EXPECT_EQ(9, span.second - span.first) << "frame " << frame;
    const float centre = (span.first + span.second + 1) / 2.0f;
    if (frame == 1) {
      // Time 0: still where it started.
      EXPECT_EQ(15, span.first);
    } else if (frame == 31) {
      EXPECT_NEAR(220.0f, centre, 4.0f);
    } else if (frame == 61) {
      EXPECT_EQ(420.0f, outline->getPositionX());
      EXPECT_EQ(415, span.first);
      EXPECT_EQ(424, span.second);
      testkit::expectPixel(414, row, {0, 0, 0, 255});
      testkit::expectPixel(425, row, {0, 0, 0, 255});
      testkit::expectRegion(415, 155, 10, 1, {255, 0, 0, 255});
      testkit::expectRegion(415, 164, 10, 1, {255, 0, 0, 255});
      testkit::expectRegion(416, 156, 8, 8, {0, 0, 0, 255});
    }
  }
  EXPECT_EQ(62, outline->draws);
  EXPECT_EQ(0u, outline->numberOfRunningActions());
  // Nothing is left where it started.
  testkit::expectRegion(0, 150, 200, 20, {0, 0, 0, 255});
}

TEST_F(ActionRenderTest, AnEasedMoveLandsOnTheSamePixels) {
  CCScene* scene = CCScene::create();
  testkit::OutlineNode* outline = testkit::OutlineNode::createCentered(CCPoint(20, 160));
  scene->addChild(outline);
  director->runWithScene(scene);
  pump.step();

  outline->runAction(CCEaseExponentialIn::create(CCMoveTo::create(1.0f, CCPoint(420, 160))));
  pump.step(31);
  // Exponential start: far behind the linear move at half time.
  EXPECT_LT(redSpan(160).first, 40);
  pump.step(30);
  EXPECT_EQ((std::pair<int, int>{415, 424}), redSpan(160));
}

}  // namespace

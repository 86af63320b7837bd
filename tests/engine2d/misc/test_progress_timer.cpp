// The progress timer: radial and bar vertex lists and what they light.

#include "MiscTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "misc_nodes/CCProgressTimer.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using misc_test::whiteSprite;

namespace {

class ProgressTimerTest : public misc_test::MiscGLTest {
 protected:
  // A 100 x 100 white timer centred on (240, 160), drawn in a running scene.
  CCProgressTimer* shown() {
    CCProgressTimer* t = CCProgressTimer::create(whiteSprite(100, 100));
    t->setPosition(CCPoint(240, 160));
    CCScene* scene = CCScene::create();
    scene->addChild(t);
    director->runWithScene(scene);
    // One frame so the scene is entered and drawn before the caller reads pixels.
    pump.step();
    return t;
  }

  // Which of the quadrants (top-left, top-right, bottom-left, bottom-right)
  // are lit, sampled 25 pixels off the centre.
  std::string quadrants() {
    std::string s;
    // The points lie 25 pixels off the centre (240, 160) on the diagonals. A radial sweep reaches
    // them at 315, 45, 225 and 135 degrees clockwise from 12 o'clock.
    for (CCPoint p : {CCPoint(215, 185), CCPoint(265, 185), CCPoint(215, 135), CCPoint(265, 135)}) {
      const testkit::RGBA c = testkit::readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
      // A red channel above 200 counts as lit white; the black background stays below it.
      s += c.r > 200 ? '#' : '.';
    }
    return s;
  }

  bool lit(int x, int y) { return testkit::readPixel(x, y).r > 200; }
};

}  // namespace

TEST_F(ProgressTimerTest, NewTimerShowsNothingAndPercentageIsClamped) {
  CCProgressTimer* t = shown();
  EXPECT_FLOAT_EQ(0, t->getPercentage());
  EXPECT_FLOAT_EQ(100, t->getContentSize().width);
  EXPECT_EQ(kCCProgressTimerTypeRadial, t->getType());
  EXPECT_FLOAT_EQ(0.5f, t->getMidpoint().x);
  EXPECT_FLOAT_EQ(1, t->getBarChangeRate().y);
  pump.step();
  // At the default 0 percent nothing is drawn.
  EXPECT_EQ("....", quadrants());
  t->setPercentage(150);
  EXPECT_FLOAT_EQ(100, t->getPercentage());
  t->setPercentage(-5);
  EXPECT_FLOAT_EQ(0, t->getPercentage());
  // Each midpoint coordinate is clamped into 0..1: 2 becomes 1 and -1 becomes 0.
  t->setMidpoint(CCPoint(2, -1));
  EXPECT_FLOAT_EQ(1, t->getMidpoint().x);
  EXPECT_FLOAT_EQ(0, t->getMidpoint().y);
  EXPECT_EQ(nullptr, CCProgressTimer::create(nullptr));
}

TEST_F(ProgressTimerTest, RadialQuarterLightsTheTopRightQuadrant) {
  CCProgressTimer* t = shown();
  t->setPercentage(25);
  ASSERT_EQ(4, t->getVertexDataCount());
  const ccV2F_C4B_T2F* v = t->getVertexData();
  // Local coordinates of the 25 % fan: the centre, the top middle where the sweep starts, the
  // top-right corner, and the right middle where a quarter turn ends.
  const float expected[4][2] = {{50, 50}, {50, 100}, {100, 100}, {100, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(expected[i][0], v[i].vertices.x, 1e-3) << i;
    EXPECT_NEAR(expected[i][1], v[i].vertices.y, 1e-3) << i;
  }
  pump.step();
  EXPECT_EQ(".#..", quadrants());
  // Reversed, the quarter sweeps counter-clockwise into the top-left quadrant.
  t->setReverseProgress(true);
  pump.step();
  EXPECT_EQ("#...", quadrants());
}

TEST_F(ProgressTimerTest, RadialFullIsADisc) {
  CCProgressTimer* t = shown();
  t->setPercentage(100);
  // The seventh and last vertex comes back to the top middle (50, 100), where the sweep began.
  ASSERT_EQ(7, t->getVertexDataCount());
  EXPECT_NEAR(50, t->getVertexData()[6].vertices.x, 1e-3);
  EXPECT_NEAR(100, t->getVertexData()[6].vertices.y, 1e-3);
  pump.step();
  EXPECT_EQ("####", quadrants());
  t->setPercentage(80);  // 288 degrees: past 7:30, short of 10:30
  pump.step();
  EXPECT_EQ(".###", quadrants());
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpoint) {
  CCProgressTimer* t = shown();
  t->setType(kCCProgressTimerTypeBar);
  // A change rate of (1, 0) lets only the width follow the percentage. The height stays full, so y
  // = 120 near the bottom edge is lit too.
  t->setBarChangeRate(CCPoint(1, 0));
  t->setMidpoint(CCPoint(0, 0.5f));
  t->setPercentage(30);
  pump.step();
  // The sprite covers x 190..290: the left 30 pixels are lit.
  EXPECT_TRUE(lit(200, 160));
  EXPECT_TRUE(lit(218, 120));
  EXPECT_FALSE(lit(222, 160));
  EXPECT_FALSE(lit(280, 160));
  t->setReverseProgress(true);
  pump.step();
  // Reversed, the bar uses eight vertices and lights the part right of the first 30 pixels, as at
  // 225 and 285, and no longer the left end.
  EXPECT_EQ(8, t->getVertexDataCount());
  EXPECT_FALSE(lit(200, 160));
  EXPECT_TRUE(lit(225, 160));
  EXPECT_TRUE(lit(285, 160));
}

TEST_F(ProgressTimerTest, KindAndDirectionChangesRedrawAtOnce) {
  CCProgressTimer* t = shown();
  t->setPercentage(40);
  pump.step();
  // 40 % is 144 degrees clockwise: past the top-right sample at 45 and the bottom-right at 135,
  // short of the bottom-left at 225.
  EXPECT_EQ(".#.#", quadrants());
  t->setType(kCCProgressTimerTypeBar);
  // The bar at 40 % shows the middle 40 % at once, without a new percentage.
  EXPECT_EQ(4, t->getVertexDataCount());
  pump.step();
  // With the default midpoint (0.5, 0.5), the central 40 pixels span x 220..260, so the centre is
  // lit and x 195 is not.
  EXPECT_TRUE(lit(240, 160));
  EXPECT_FALSE(lit(195, 160));
  t->setType(kCCProgressTimerTypeRadial);
  t->setReverseProgress(true);
  pump.step();
  // Reversed, the 144 degrees run counter-clockwise and reach the top-left (45) and bottom-left
  // (135) samples instead.
  EXPECT_EQ("#.#.", quadrants());
  // A new sprite shows the current percentage too.
  t->setSprite(whiteSprite(100, 100));
  EXPECT_GT(t->getVertexDataCount(), 0);
}

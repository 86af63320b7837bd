// Design resolution: the five policies, viewport and scissor in points.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/linux/CCEGLView.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using namespace engine2d;

namespace {

// One policy's expected outcome: the scale factors, the design size after the policy has adjusted
// it, the viewport in frame pixels, and the visible size and origin in design points.
struct PolicyCase {
  const char* name;
  ResolutionPolicy policy;
  float scaleX, scaleY;
  float designW, designH;
  float vpX, vpY, vpW, vpH;
  float visibleW, visibleH;
  float originX, originY;
};

// Frame 1024 x 768, design 960 x 640.
const PolicyCase kPolicyCases[] = {
    {"exact fit", kResolutionExactFit, 1024.f / 960, 1.2f, 960, 640, 0, 0, 1024, 768, 960, 640, 0,
     0},
    {"no border", kResolutionNoBorder, 1.2f, 1.2f, 960, 640, -64, 0, 1152, 768, 853.333f, 640,
     53.333f, 0},
    {"show all", kResolutionShowAll, 1024.f / 960, 1024.f / 960, 960, 640, 0, 42.667f, 1024,
     682.667f, 960, 640, 0, 0},
    {"fixed height", kResolutionFixedHeight, 1.2f, 1.2f, 854, 640, -0.4f, 0, 1024.8f, 768, 854, 640,
     0, 0},
    {"fixed width", kResolutionFixedWidth, 1024.f / 960, 1024.f / 960, 960, 720, 0, 0, 1024, 768,
     960, 720, 0, 0},
};

// The table gives thirds to three decimals (853.333, 42.667), so rect and visible values are
// compared within this margin rather than exactly.
constexpr float kEps = 0.01f;

}  // namespace

// Each test starts from a 1024 x 768 view, and TearDown puts the view back to 480 x 320 whatever
// the test left behind.
class DesignResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    view_ = testkit::ensureGLView(1024, 768);
    ASSERT_TRUE(view_->isOpenGLReady());
  }
  void TearDown() override { testkit::ensureGLView(480, 320); }
  CCEGLView* view_ = nullptr;
};

TEST_F(DesignResolution, FivePoliciesForFrame1024x768AndDesign960x640) {
  for (const PolicyCase& c : kPolicyCases) {
    SCOPED_TRACE(c.name);
    // The frame is set again before each policy so every case starts from the same 1024 x 768
    // frame.
    view_->setFrameSize(1024, 768);
    view_->setDesignResolutionSize(960, 640, c.policy);
    EXPECT_NEAR(view_->getScaleX(), c.scaleX, 1e-4);
    EXPECT_NEAR(view_->getScaleY(), c.scaleY, 1e-4);
    // Design size is compared exactly. Fixed height keeps 640 rows and a whole-number width: 1024
    // / 1.2 = 853.33 is rounded up to 854, so its viewport is 854 x 1.2 = 1024.8 wide, centred at
    // -0.4. Fixed width gives 768 / 1.0667 = 720 rows.
    EXPECT_EQ(view_->getDesignResolutionSize().width, c.designW);
    EXPECT_EQ(view_->getDesignResolutionSize().height, c.designH);
    const CCRect& vp = view_->getViewPortRect();
    EXPECT_NEAR(vp.origin.x, c.vpX, kEps);
    EXPECT_NEAR(vp.origin.y, c.vpY, kEps);
    EXPECT_NEAR(vp.size.width, c.vpW, kEps);
    EXPECT_NEAR(vp.size.height, c.vpH, kEps);
    EXPECT_NEAR(view_->getVisibleSize().width, c.visibleW, kEps);
    EXPECT_NEAR(view_->getVisibleSize().height, c.visibleH, kEps);
    EXPECT_NEAR(view_->getVisibleOrigin().x, c.originX, kEps);
    EXPECT_NEAR(view_->getVisibleOrigin().y, c.originY, kEps);
    EXPECT_EQ(view_->getResolutionPolicy(), c.policy);
  }
}

// After end(), a newly made view reports no policy, unit scale, an empty viewport and a visible
// size equal to its frame.
TEST_F(DesignResolution, BeforeAnyDesignSizeScaleIsOneAndPolicyUnknown) {
  // A view made from scratch has not seen a design resolution.
  view_->end();
  view_ = testkit::ensureGLView(1024, 768);
  ASSERT_TRUE(view_->isOpenGLReady());
  EXPECT_EQ(view_->getResolutionPolicy(), kResolutionUnKnown);
  EXPECT_EQ(view_->getScaleX(), 1.0f);
  EXPECT_EQ(view_->getScaleY(), 1.0f);
  EXPECT_EQ(view_->getViewPortRect().size.width, 0.0f);
  EXPECT_EQ(view_->getVisibleSize().width, 1024.0f);
  EXPECT_EQ(view_->getVisibleOrigin().x, 0.0f);
}

TEST_F(DesignResolution, ZeroWidthOrHeightChangesNothing) {
  view_->setDesignResolutionSize(960, 640, kResolutionShowAll);
  const float scale = view_->getScaleX();
  // A zero in either dimension makes the call a no-op, so scale, policy and design width stay
  // those of the show-all call above.
  view_->setDesignResolutionSize(0, 640, kResolutionExactFit);
  view_->setDesignResolutionSize(960, 0, kResolutionNoBorder);
  EXPECT_EQ(view_->getScaleX(), scale);
  EXPECT_EQ(view_->getResolutionPolicy(), kResolutionShowAll);
  EXPECT_EQ(view_->getDesignResolutionSize().width, 960.0f);
}

TEST_F(DesignResolution, ViewportInPointsIsScaledShiftedAndTruncated) {
  view_->setDesignResolutionSize(960, 640, kResolutionShowAll);  // scale 1.0667, y + 42.67
  // Show all scales 960 x 640 by 1.0667 to 1024 x 682.67 and shifts it up 42.67 rows; the GL
  // viewport gets each value cut to an integer.
  view_->setViewPortInPoints(0, 0, 960, 640);
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 0);
  EXPECT_EQ(vp[1], 42);  // 42.67 truncated
  EXPECT_EQ(vp[2], 1024);
  EXPECT_EQ(vp[3], 682);

  view_->setDesignResolutionSize(960, 640, kResolutionNoBorder);  // scale 1.2, x - 64
  // Points are multiplied by 1.2 and then moved by the viewport origin, so width and height become
  // 100 x 1.2 = 120.
  view_->setViewPortInPoints(10, 10, 100, 100);
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], -52);  // 12 - 64
  EXPECT_EQ(vp[1], 12);
  EXPECT_EQ(vp[2], 120);
  EXPECT_EQ(vp[3], 120);
  // The full-frame viewport is restored so that what this test set does not confine later drawing.
  glViewport(0, 0, 1024, 768);
}

TEST_F(DesignResolution, ScissorClipsTheClearToTheDesignAreaOfAShowAllFrame) {
  view_ = testkit::ensureGLView(480, 360);
  view_->setDesignResolutionSize(480, 320, kResolutionShowAll);  // borders of 20 rows
  ASSERT_NEAR(view_->getViewPortRect().origin.y, 20.0f, 1e-4);

  // The scissor is off for the first clear so blue fills the whole 480 x 360 frame, border rows
  // included; the scissored yellow clear then covers only the design area.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glEnable(GL_SCISSOR_TEST);
  // isScissorEnabled follows the GL state: true after glEnable here and false after glDisable
  // below.
  EXPECT_TRUE(view_->isScissorEnabled());
  view_->setScissorInPoints(0, 0, 480, 320);
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  // getScissorRect gives the rect back in design points, without the 20-row offset that the pixel
  // box carries.
  const CCRect r = view_->getScissorRect();
  EXPECT_NEAR(r.origin.x, 0, 1e-4);
  EXPECT_NEAR(r.origin.y, 0, 1e-4);
  EXPECT_NEAR(r.size.width, 480, 1e-4);
  EXPECT_NEAR(r.size.height, 320, 1e-4);

  glDisable(GL_SCISSOR_TEST);
  EXPECT_FALSE(view_->isScissorEnabled());
  testkit::expectRegion(0, 0, 480, 20, {0, 0, 255, 255});      // rows 0-19
  testkit::expectRegion(0, 340, 480, 20, {0, 0, 255, 255});    // rows 340-359
  testkit::expectRegion(0, 20, 480, 320, {255, 255, 0, 255});  // the design area
  testkit::expectPixel(240, 180, {255, 255, 0, 255});
}

// Show all scales by 1.0667, and cutting to whole pixels can lose up to a pixel, which is 1 /
// 1.0667, about 0.94 points; that is the tolerance used below.
TEST_F(DesignResolution, ScissorRectRoundTripsUnderScaling) {
  view_->setDesignResolutionSize(960, 640, kResolutionShowAll);
  view_->setScissorInPoints(30, 60, 300, 150);
  const CCRect r = view_->getScissorRect();
  // Pixels are whole: the round trip is exact to within one pixel's worth.
  const float tol = 1.0f / view_->getScaleX();
  EXPECT_NEAR(r.origin.x, 30, tol);
  EXPECT_NEAR(r.origin.y, 60, tol);
  EXPECT_NEAR(r.size.width, 300, tol);
  EXPECT_NEAR(r.size.height, 150, tol);
}

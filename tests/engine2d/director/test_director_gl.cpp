// The director with a real GL view (Mesa, headless): projections, the
// view-to-GL conversion, and what a director-run scene puts on screen.

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "kazmath/GL/matrix.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLFixtures.h"
#include "testkit/OutlineNode.h"
#include "testkit/Pixels.h"
#include "touch_dispatcher/CCTouch.h"

using namespace engine2d;

namespace {

using testkit::OutlineNode;

// Tests use the fixture's view, director and pump; the view gives a 480 x 320 window, as the first
// test checks.
class DirectorGLTest : public testkit::DirectorGLFixture {
 protected:
  // Reads the top of the kazmath stack for the given mode. kmMat4 stores its 16 floats column by
  // column, as glm::make_mat4 reads them, so top(mode)[c][r] is m.mat[c * 4 + r].
  glm::mat4 top(kmGLEnum mode) {
    kmMat4 m;
    kmGLGetMatrix(mode, &m);
    return glm::make_mat4(m.mat);
  }
};

// Compares column c, row r, and names the failing element. A tolerance of 0 demands exact
// equality.
void expectMatNear(const glm::mat4& expected, const glm::mat4& actual, float tol) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(expected[c][r], actual[c][r], tol) << "element [" << c << "][" << r << "]";
    }
  }
}

TEST_F(DirectorGLTest, TheViewSetsTheWindowAndTheThreeDimensionalProjection) {
  EXPECT_EQ(view, director->getOpenGLView());
  EXPECT_FLOAT_EQ(480.0f, director->getWinSize().width);
  EXPECT_FLOAT_EQ(320.0f, director->getWinSize().height);
  EXPECT_FLOAT_EQ(480.0f, director->getWinSizeInPixels().width);
  EXPECT_EQ(kCCDirectorProjection3D, director->getProjection());

  // The eye distance for a 320-point-high window: 320 / 1.1566 ≈ 276.7. The far plane is twice
  // that (≈ 553.3) and the aspect is 480 / 320 = 1.5.
  const float zeye = 320.0f / 1.1566f;
  expectMatNear(glm::perspective(glm::radians(60.0f), 480.0f / 320.0f, 0.1f, 2 * zeye),
                top(KM_GL_PROJECTION), 1e-5f);
  // The eye sits above the window centre (240, 160) at zeye and looks down at the z = 0 plane with
  // y up. The looser 1e-3 allows for the translation term, which is about -276.7.
  expectMatNear(glm::lookAt(glm::vec3(240, 160, zeye), glm::vec3(240, 160, 0), glm::vec3(0, 1, 0)),
                top(KM_GL_MODELVIEW), 1e-3f);
  // The viewport covers the whole window, and the director leaves depth testing off and blending
  // on.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(480, viewport[2]);
  EXPECT_EQ(320, viewport[3]);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(DirectorGLTest, TwoDimensionalAndCustomProjections) {
  director->setProjection(kCCDirectorProjection2D);
  EXPECT_EQ(kCCDirectorProjection2D, director->getProjection());
  // 2-D is an orthographic box over the window in points, with depth -1024..1024, and an exactly
  // identity modelview.
  expectMatNear(glm::ortho(0.0f, 480.0f, 0.0f, 320.0f, -1024.0f, 1024.0f), top(KM_GL_PROJECTION),
                1e-6f);
  expectMatNear(glm::mat4(1.0f), top(KM_GL_MODELVIEW), 0.0f);

  // Custom: the matrices stay as the game set them.
  kmGLMatrixMode(KM_GL_PROJECTION);
  // The projection stack is altered and the mode is switched back to modelview, so a projection
  // rebuilt by setProjection would show as a difference from before.
  kmGLTranslatef(3, 4, 5);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  const glm::mat4 before = top(KM_GL_PROJECTION);
  director->setProjection(kCCDirectorProjectionCustom);
  EXPECT_EQ(kCCDirectorProjectionCustom, director->getProjection());
  expectMatNear(before, top(KM_GL_PROJECTION), 0.0f);
}

TEST_F(DirectorGLTest, ConvertToGLFlipsTheViewPointInBothProjections) {
  struct Case {
    CCPoint ui;
    CCPoint gl;
  };
  // View y points down and GL y up, so only y changes: gl.y = 320 - ui.y. For example (100, 270)
  // gives (100, 50), and the centre (240, 160) maps to itself.
  const Case cases[] = {{{0, 0}, {0, 320}},
                        {{480, 320}, {480, 0}},
                        {{240, 160}, {240, 160}},
                        {{100, 270}, {100, 50}},
                        {{0, 320}, {0, 0}}};
  // The 3-D eye distance (height / 1.1566) shows the z = 0 plane about 0.2 %
  // smaller than the window, so points near the edges land up to half a
  // point inwards; the 2-D projection is exact.
  for (ccDirectorProjection p : {kCCDirectorProjection3D, kCCDirectorProjection2D}) {
    director->setProjection(p);
    const float tol = p == kCCDirectorProjection3D ? 0.5f : 0.01f;
    for (const Case& c : cases) {
      const CCPoint got = director->convertToGL(c.ui);
      EXPECT_NEAR(c.gl.x, got.x, tol) << "projection " << p << " ui " << c.ui.x << "," << c.ui.y;
      EXPECT_NEAR(c.gl.y, got.y, tol) << "projection " << p << " ui " << c.ui.x << "," << c.ui.y;
    }
  }
}

TEST_F(DirectorGLTest, TouchesConvertIntoTheNodeSpace) {
  director->setProjection(kCCDirectorProjection2D);
  CCNode* node = CCNode::create();
  node->setContentSize(CCSize(20, 20));
  node->setAnchorPoint(CCPoint(0.5f, 0.5f));
  node->setPosition(CCPoint(110, 60));  // spans (100, 50) .. (120, 70)
  CCScene* s = CCScene::create();
  s->addChild(node);

  CCTouch* touch = new CCTouch();
  touch->setTouchInfo(0, 100.0f, 320.0f - 50.0f);  // view coordinates, y down
  // The touch flips to GL (100, 50), which is the node's bottom-left corner, so its node-space
  // position is (0, 0).
  const CCPoint local = node->convertTouchToNodeSpace(touch);
  EXPECT_NEAR(0.0f, local.x, 0.01f);
  EXPECT_NEAR(0.0f, local.y, 0.01f);
  // The anchor-relative form subtracts the anchor offset, 0.5 × 20 = 10 on each axis, giving (-10,
  // -10).
  const CCPoint ar = node->convertTouchToNodeSpaceAR(touch);
  EXPECT_NEAR(-10.0f, ar.x, 0.01f);
  EXPECT_NEAR(-10.0f, ar.y, 0.01f);
  touch->release();
}

TEST_F(DirectorGLTest, ADesignResolutionChangeReachesTheDirector) {
  // With the design resolution set, the director's window size becomes the design size rather than
  // the 480 x 320 frame.
  view->setDesignResolutionSize(240, 160, kResolutionShowAll);
  EXPECT_FLOAT_EQ(240.0f, director->getWinSize().width);
  EXPECT_FLOAT_EQ(160.0f, director->getWinSize().height);
  // The projection follows the new window size.
  expectMatNear(
      glm::lookAt(glm::vec3(120, 80, 160 / 1.1566f), glm::vec3(120, 80, 0), glm::vec3(0, 1, 0)),
      top(KM_GL_MODELVIEW), 1e-3f);
  // A scene made now fills the new window.
  CCScene* s = CCScene::create();
  // A scene takes the window size at creation, so it picks up the new 240 width.
  EXPECT_FLOAT_EQ(240.0f, s->getContentSize().width);
}

// What the frame leaves on screen: cleared to black, the outline in red.
class RenderCheck : public DirectorGLTest,
                    public ::testing::WithParamInterface<ccDirectorProjection> {};

TEST_P(RenderCheck, OutlineLandsOnTheSamePixelsInBothProjections) {
  director->setProjection(GetParam());
  CCScene* s = CCScene::create();
  OutlineNode* outline = OutlineNode::createCentered(CCPoint(100, 50));
  s->addChild(outline);
  director->runWithScene(s);
  // Junk in the buffer first: the frame must clear it.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Black is restored before the frame. Any green left in the checked pixels would mean the frame
  // never cleared.
  glClearColor(0, 0, 0, 1);
  pump.step();
  // Exactly one draw must have happened, or the pixel checks below would test a stale or doubled
  // image.
  ASSERT_EQ(1, outline->draws);

  const testkit::RGBA red{255, 0, 0, 255};
  const testkit::RGBA black{0, 0, 0, 255};
  // The outline spans pixels 95..104 by 45..54.
  for (auto p : std::vector<std::pair<int, int>>{
           {95, 45}, {104, 45}, {95, 54}, {104, 54}, {100, 45}, {100, 54}, {95, 50}, {104, 50}}) {
    // The four corners and four edge midpoints of the outline must be red.
    testkit::expectPixel(p.first, p.second, red);
  }
  // Inside and just outside: background.
  testkit::expectRegion(96, 46, 8, 8, black);
  // One pixel beyond each edge and two diagonal neighbours must stay black, so an outline grown by
  // a pixel in either projection fails here.
  for (auto p : std::vector<std::pair<int, int>>{
           {94, 50}, {105, 50}, {100, 44}, {100, 55}, {94, 44}, {105, 55}}) {
    testkit::expectPixel(p.first, p.second, black);
  }
  // Two areas well away from the outline: the bottom 40 rows, and the block from (200, 100) to the
  // top-right corner.
  testkit::expectRegion(0, 0, 480, 40, black);
  testkit::expectRegion(200, 100, 280, 220, black);
}

// The name generator gives readable suffixes, TwoD and ThreeD, instead of the enum's numeric
// value.
INSTANTIATE_TEST_SUITE_P(Director, RenderCheck,
                         ::testing::Values(kCCDirectorProjection2D, kCCDirectorProjection3D),
                         [](const ::testing::TestParamInfo<ccDirectorProjection>& info) {
                           return info.param == kCCDirectorProjection2D ? std::string("TwoD")
                                                                        : std::string("ThreeD");
                         });

TEST_F(DirectorGLTest, SameImageUnderBothProjections) {
  CCScene* s = CCScene::create();
  OutlineNode* outline = OutlineNode::createCentered(CCPoint(100, 50));
  s->addChild(outline);
  director->runWithScene(s);

  // The same scene is drawn once per projection and the raw bytes of a 40 x 40 block around the
  // outline are compared, so any shift between the two fails the test.
  director->setProjection(kCCDirectorProjection2D);
  pump.step();
  const std::vector<uint8_t> twoD = testkit::readPixels(80, 30, 40, 40);
  director->setProjection(kCCDirectorProjection3D);
  pump.step();
  const std::vector<uint8_t> threeD = testkit::readPixels(80, 30, 40, 40);
  EXPECT_EQ(twoD, threeD);
}

TEST_F(DirectorGLTest, InvisibleNodesAreNotDrawnAndPurgeEndsTheView) {
  CCScene* s = CCScene::create();
  OutlineNode* outline = OutlineNode::create();
  outline->setContentSize(CCSize(10, 10));
  outline->setPosition(CCPoint(100, 50));
  outline->setVisible(false);
  s->addChild(outline);
  director->runWithScene(s);
  pump.step();
  EXPECT_EQ(0, outline->draws);
  testkit::expectRegion(90, 40, 30, 30, {0, 0, 0, 255});

  // After end and one frame, the purge has released the view. The fixture's view pointer must not
  // be used past this point.
  director->end();
  pump.step();
  EXPECT_EQ(nullptr, CCEGLView::existingOpenGLView());
  // The next director starts without a view.
  director = CCDirector::sharedDirector();
  EXPECT_EQ(nullptr, director->getOpenGLView());
}

}  // namespace

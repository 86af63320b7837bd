// The drawing primitives, read back from the pixels of a 480 x 320 headless
// view with a 2-D projection (one unit = one pixel, origin bottom left).
// Coordinates at .5 put a vertex on a pixel centre, so the lit pixels do not
// depend on how the rasteriser breaks ties.

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "kazmath/GL/matrix.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLCallCounter.h"
#include "testkit/GLFixtures.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using testkit::RGBA;

namespace {

const RGBA kBlack = {0, 0, 0, 255};
const RGBA kWhite = {255, 255, 255, 255};

class PrimitivesTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    glViewport(0, 0, 480, 320);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ccGLBlendFunc(GL_ONE, GL_ZERO);
  }
  void TearDown() override {
    // The colour and point size are process-wide: leave the defaults behind.
    ccDrawColor4F(1, 1, 1, 1);
    ccPointSize(1);
  }

  // Whether any pixel of the (2r+1)-square around (x, y) is not black.
  static bool litNear(int x, int y, int r = 1) {
    const std::vector<uint8_t> px = testkit::readPixels(x - r, y - r, 2 * r + 1, 2 * r + 1);
    for (size_t i = 0; i < px.size(); i += 4) {
      if (px[i] || px[i + 1] || px[i + 2]) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(PrimitivesTest, LineLightsItsRowOnlyInOpaqueWhiteByDefault) {
  ccDrawLine(CCPoint(10.5f, 100.5f), CCPoint(470.5f, 100.5f));
  testkit::expectRegion(20, 100, 440, 1, kWhite);
  testkit::expectRegion(20, 98, 440, 1, kBlack);
  testkit::expectRegion(20, 99, 440, 1, kBlack);
  testkit::expectRegion(20, 101, 440, 1, kBlack);
  testkit::expectRegion(20, 102, 440, 1, kBlack);
  testkit::expectPixel(5, 100, kBlack);
  testkit::expectPixel(475, 100, kBlack);
}

TEST_F(PrimitivesTest, ColourBytesScaleAndTheCurrentBlendApplies) {
  ccDrawColor4B(255, 0, 0, 128);
  CCGLProgram* shader =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
  ASSERT_NE(nullptr, shader);

  // The game's premultiplied blend: the line's own colour (1, 0, 0) lands
  // at full strength; a straight-alpha blend would halve it.
  ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  testkit::GLCallCounter gl;
  ccDrawLine(CCPoint(10.5f, 50.5f), CCPoint(470.5f, 50.5f));
  EXPECT_EQ(0, gl.count("glBlendFunc")) << "primitives set no blend function";
  EXPECT_EQ(0, gl.count("glEnable") + gl.count("glDisable"));
  testkit::expectRegion(20, 50, 440, 1, {255, 0, 0, 255}, 1);

  GLfloat colour[4] = {0, 0, 0, 0};
  glGetUniformfv(shader->getProgram(), glGetUniformLocation(shader->getProgram(), "u_color"),
                 colour);
  EXPECT_FLOAT_EQ(1.0f, colour[0]);
  EXPECT_FLOAT_EQ(0.0f, colour[1]);
  EXPECT_FLOAT_EQ(128.0f / 255.0f, colour[3]);

  // With straight-alpha blending over black the same line is half as bright
  // (and the destination alpha becomes 0.5 x 0.5 + 1 x 0.5).
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ccDrawLine(CCPoint(10.5f, 60.5f), CCPoint(470.5f, 60.5f));
  testkit::expectRegion(20, 60, 440, 1, {128, 0, 0, 191}, 2);
}

TEST_F(PrimitivesTest, PolygonIsClosedOnlyWhenAsked) {
  const CCPoint triangle[3] = {CCPoint(100.5f, 100.5f), CCPoint(300.5f, 100.5f),
                               CCPoint(200.5f, 250.5f)};
  struct Case {
    bool close;
    bool thirdEdge;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.close);
    glClear(GL_COLOR_BUFFER_BIT);
    const unsigned int before = g_uNumberOfDraws;
    ccDrawPoly(triangle, 3, c.close);
    EXPECT_EQ(before + 1, g_uNumberOfDraws);
    EXPECT_TRUE(litNear(200, 100)) << "first edge";
    EXPECT_TRUE(litNear(250, 175)) << "second edge";
    // The third edge runs from (200.5, 250.5) back to (100.5, 100.5); its
    // middle is (150.5, 175.5).
    EXPECT_EQ(c.thirdEdge, litNear(150, 175, 2)) << "third edge";
    EXPECT_FALSE(litNear(200, 150, 10)) << "inside stays empty";
  }
}

TEST_F(PrimitivesTest, FourSegmentCircleIsADiamondWithAnOptionalRadius) {
  const CCPoint centre(240.5f, 160.5f);
  const float r = 60.0f;
  for (bool toCentre : {false, true}) {
    SCOPED_TRACE(toCentre);
    glClear(GL_COLOR_BUFFER_BIT);
    ccDrawCircle(centre, r, 0.0f, 4, toCentre, 1.0f, 1.0f);
    // Middles of the four edges (r, 0)-(0, r)-(-r, 0)-(0, -r)-(r, 0).
    EXPECT_TRUE(litNear(270, 190));
    EXPECT_TRUE(litNear(210, 190));
    EXPECT_TRUE(litNear(210, 130));
    EXPECT_TRUE(litNear(270, 130));
    // A point of the round circle off the diamond stays dark.
    EXPECT_FALSE(litNear(282, 202, 2));
    // The radius from (r, 0) back to the centre.
    EXPECT_EQ(toCentre, litNear(270, 160));
    EXPECT_EQ(toCentre, litNear(250, 160));
  }
  // Scaled: an ellipse twice as wide; its right vertex is 120 to the right.
  glClear(GL_COLOR_BUFFER_BIT);
  ccDrawCircle(centre, r, 0.0f, 4, false, 2.0f, 1.0f);
  EXPECT_TRUE(litNear(300, 190));  // middle of (360.5, 160.5)-(240.5, 220.5)
  EXPECT_FALSE(litNear(270, 190, 2));
  // No segments: nothing to draw, nothing breaks.
  glClear(GL_COLOR_BUFFER_BIT);
  ccDrawCircle(centre, r, 0.0f, 0, true, 1.0f, 1.0f);
  EXPECT_FALSE(litNear(240, 160, 5));
}

TEST_F(PrimitivesTest, PointSizeFourGivesAFourPixelBlock) {
  ccPointSize(4);
  ccDrawColor4F(0, 1, 0, 1);
  ccDrawPoint(CCPoint(100.0f, 100.0f));
  // A 4 x 4 square centred on (100, 100): pixels 98 to 101.
  testkit::expectRegion(98, 98, 4, 4, {0, 255, 0, 255});
  testkit::expectRegion(97, 97, 1, 6, kBlack);
  testkit::expectRegion(102, 97, 1, 6, kBlack);
  testkit::expectRegion(97, 97, 6, 1, kBlack);
  testkit::expectRegion(97, 102, 6, 1, kBlack);

  ccPointSize(1);
  glClear(GL_COLOR_BUFFER_BIT);
  ccDrawPoint(CCPoint(50.5f, 50.5f));
  testkit::expectPixel(50, 50, {0, 255, 0, 255});
  testkit::expectPixel(51, 50, kBlack);
  testkit::expectPixel(50, 51, kBlack);
}

TEST_F(PrimitivesTest, PrimitivesFollowTheModelViewMatrix) {
  kmGLPushMatrix();
  kmGLTranslatef(0, 100, 0);
  ccDrawLine(CCPoint(10.5f, 0.5f), CCPoint(470.5f, 0.5f));
  kmGLPopMatrix();
  testkit::expectRegion(20, 100, 440, 1, kWhite);
  testkit::expectRegion(20, 0, 440, 1, kBlack);
}

TEST_F(PrimitivesTest, DrawingWorksAgainAfterFree) {
  ccDrawLine(CCPoint(10.5f, 30.5f), CCPoint(470.5f, 30.5f));
  ccDrawFree();
  glClear(GL_COLOR_BUFFER_BIT);
  ccDrawLine(CCPoint(10.5f, 40.5f), CCPoint(470.5f, 40.5f));
  testkit::expectRegion(20, 40, 440, 1, kWhite);

  // Even when the shader cache itself was replaced in between.
  ccDrawFree();
  CCShaderCache::purgeSharedShaderCache();
  ccGLInvalidateStateCache();
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmMat4 ortho;
  kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
  kmGLLoadMatrix(&ortho);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  ccGLBlendFunc(GL_ONE, GL_ZERO);
  glClear(GL_COLOR_BUFFER_BIT);
  ccDrawLine(CCPoint(10.5f, 45.5f), CCPoint(470.5f, 45.5f));
  testkit::expectRegion(20, 45, 440, 1, kWhite);
}

TEST_F(PrimitivesTest, EveryCallCountsOneDraw) {
  const CCPoint pts[2] = {CCPoint(1, 1), CCPoint(5, 5)};
  const unsigned int before = g_uNumberOfDraws;
  ccDrawPoint(CCPoint(1, 1));
  ccDrawLine(pts[0], pts[1]);
  ccDrawPoly(pts, 2, false);
  ccDrawCircle(pts[0], 3, 0, 8, true, 1, 1);
  EXPECT_EQ(before + 4, g_uNumberOfDraws);
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// Colour and gradient layers: corner colours and the pixels they draw.

#include <cmath>

#include "LayerTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using testkit::RGBA;

namespace {

// Runs one frame of the fixture's pump, so the scene has been drawn before any pixel is read.
class LayerColorTest : public layertest::SceneFixture {
 protected:
  void draw() { pump.step(); }
};

// Blending (src alpha, 1 - src alpha) of (1, 0, 0, 0.5) over opaque black:
// colour 128, alpha 0.5 * 0.5 + 1 * 0.5.
TEST_F(LayerColorTest, TranslucentRedOverBlackIsBlendedBySourceAlpha) {
  CCLayerColor* layer = CCLayerColor::create(ccc4(255, 0, 0, 128));
  ASSERT_NE(layer, nullptr);
  const ccBlendFunc blend = layer->getBlendFunc();
  EXPECT_EQ(blend.src, static_cast<GLenum>(GL_SRC_ALPHA));
  EXPECT_EQ(blend.dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
  EXPECT_EQ(layer->getContentSize().width, 480);
  scene->addChild(layer);
  draw();
  // The layer takes the whole window, so the centre and two opposite corners all show the blend. A
  // tolerance of 1 absorbs the rounding of 128 / 255.
  testkit::expectPixel(240, 160, RGBA{128, 0, 0, 191}, 1);
  testkit::expectPixel(0, 0, RGBA{128, 0, 0, 191}, 1);
  testkit::expectPixel(479, 319, RGBA{128, 0, 0, 191}, 1);
}

TEST_F(LayerColorTest, ContentSizeMovesTheCornersAndOnlyThatRectangleIsColoured) {
  CCLayerColor* layer = CCLayerColor::create(ccc4(0, 255, 0, 255));
  layer->setContentSize(CCSize(100, 50));
  const ccVertex2F* v = layer->getSquareVertices();
  // Corner order is lower left, lower right, upper left, upper right. The content size moves only
  // the right and upper corners; the origin stays at (0, 0).
  const float expected[4][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, expected[i][0]) << "vertex " << i;
    EXPECT_EQ(v[i].y, expected[i][1]) << "vertex " << i;
  }
  scene->addChild(layer);
  draw();
  testkit::expectRegion(0, 0, 100, 50, RGBA{0, 255, 0, 255});
  // Pixel reads put the origin at the bottom left. Column 100 lies just right of the
  // 100-pixel-wide rectangle, and row 50 at 285 lies just above it.
  testkit::expectPixel(100, 10, RGBA{0, 0, 0, 255});
  testkit::expectPixel(10, 50, RGBA{0, 0, 0, 255});
}

TEST_F(LayerColorTest, ColourAndOpacityChangesReachTheCornersButCascadeWaitsForOwnSet) {
  CCLayerColor* layer = CCLayerColor::create(ccc4(200, 100, 50, 255));
  // Corner alphas are stored as floats: 51 / 255 = 0.2.
  layer->setOpacity(51);
  EXPECT_FLOAT_EQ(layer->getSquareColors()[3].a, 0.2f);
  layer->setColor(ccc3(255, 0, 0));
  // Each channel is divided by 255, so red 255 becomes 1.0 and green 0 becomes 0.0.
  EXPECT_FLOAT_EQ(layer->getSquareColors()[0].r, 1.0f);
  EXPECT_FLOAT_EQ(layer->getSquareColors()[0].g, 0.0f);

  // A colour cascaded from a parent changes the displayed colour only; the
  // drawn colour follows at the layer's next own set.
  layer->updateDisplayedColor(ccc3(0, 255, 255));
  // The displayed colour is the own colour scaled by the cascaded one: red 255 * 0 / 255 = 0.
  EXPECT_EQ(layer->getDisplayedColor().r, 0);
  EXPECT_FLOAT_EQ(layer->getSquareColors()[0].r, 1.0f);
  layer->setOpacity(51);
  EXPECT_FLOAT_EQ(layer->getSquareColors()[0].r, 0.0f) << "the own set draws the cascaded colour";
}

struct GradientCase {
  const char* name;
  CCPoint vector;
  // Chooses the layer's compressed interpolation mode; only the last case below turns it off.
  bool compressed;
  // Expected factor of the start colour at vertices 0..3 (LL, LR, UL, UR).
  float f[4];
};

class GradientCorners : public layertest::SceneFixture,
                        public ::testing::WithParamInterface<GradientCase> {};

// The start colour is pure red and the end colour pure blue, so a corner's red channel is its
// start factor and its blue channel is one minus that factor.
TEST_P(GradientCorners, CornerColoursMixStartAndEnd) {
  const GradientCase& c = GetParam();
  CCLayerGradient* g =
      CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255), c.vector);
  ASSERT_NE(g, nullptr);
  g->setCompressedInterpolation(c.compressed);
  for (int i = 0; i < 4; ++i) {
    const ccColor4F& col = g->getSquareColors()[i];
    EXPECT_NEAR(col.r, c.f[i], 1e-4) << "vertex " << i;
    EXPECT_NEAR(col.b, 1.0f - c.f[i], 1e-4) << "vertex " << i;
    EXPECT_NEAR(col.a, 1.0f, 1e-4) << "vertex " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, GradientCorners,
    ::testing::Values(GradientCase{"TopToBottom", CCPoint(0, -1), true, {0, 0, 1, 1}},
                      GradientCase{"Flat", CCPoint(0, 0), true, {1, 1, 1, 1}},
                      GradientCase{"Diagonal", CCPoint(1, 1), true, {1, 0.5f, 0.5f, 0}},
                      GradientCase{"LeftToRight", CCPoint(1, 0), true, {1, 0, 1, 0}},
                      GradientCase{"LeftToRightUncompressed",
                                   CCPoint(1, 0),
                                   false,
                                   {0.8535534f, 0.1464466f, 0.8535534f, 0.1464466f}}),
    [](const ::testing::TestParamInfo<GradientCase>& info) { return info.param.name; });

TEST_F(LayerColorTest, VerticalGradientPixelsRunFromRedAtTheTopToBlueAtTheBottom) {
  CCLayerGradient* g = CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getVector().y, -1);
  EXPECT_TRUE(g->isCompressedInterpolation());
  scene->addChild(g);
  draw();
  // Row 319 is the top row in pixel reads, where the default downward vector (0, -1) puts the
  // start colour. Mid-height shows roughly half of each colour, within 2.
  testkit::expectPixel(240, 319, RGBA{255, 0, 0, 255}, 2);
  testkit::expectPixel(240, 0, RGBA{0, 0, 255, 255}, 2);
  testkit::expectPixel(240, 160, RGBA{128, 0, 127, 255}, 2);
}

TEST_F(LayerColorTest, GradientSettersRecolourAndStartColourIsTheLayerColour) {
  CCLayerGradient* g = CCLayerGradient::create();
  ASSERT_NE(g, nullptr);
  // Setting the start colour also sets the layer colour, as the check at 360 shows.
  g->setStartColor(ccc3(0, 255, 0));
  g->setEndColor(ccc3(0, 0, 255));
  // An end opacity of 0 makes the lower corners, which carry the end colour, fully transparent.
  g->setEndOpacity(0);
  EXPECT_EQ(g->getColor().g, 255);
  EXPECT_EQ(g->getStartColor().g, 255);
  // Upper corners: start (green, opaque); lower: end (blue, transparent).
  EXPECT_FLOAT_EQ(g->getSquareColors()[2].g, 1.0f);
  EXPECT_FLOAT_EQ(g->getSquareColors()[2].a, 1.0f);
  EXPECT_FLOAT_EQ(g->getSquareColors()[0].b, 1.0f);
  EXPECT_FLOAT_EQ(g->getSquareColors()[0].a, 0.0f);
  // A zero vector gives every corner the start colour, as in the Flat case above.
  g->setVector(CCPoint(0, 0));
  EXPECT_FLOAT_EQ(g->getSquareColors()[0].g, 1.0f) << "no direction: the flat start colour";
}

}  // namespace

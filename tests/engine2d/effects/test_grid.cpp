// The tiled grid: its grab texture, mesh layout, and the GL state around a
// grabbed frame.

#include <cstring>
#include <vector>

#include "EffectsTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace effectstest;
using testkit::RGBA;

namespace {

// Each test opens its own window size.
class GridTest : public WindowFixture {};

// Compares all four corners byte for byte, so every float must match exactly.
bool sameQuad(const ccQuad3& a, const ccQuad3& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

TEST_F(GridTest, GrabTextureCoversAPortraitWindowAndTilesAreStoredColumnByColumn) {
  openWindow(320, 480);
  // A failed assert inside openWindow only leaves openWindow, so the test body checks for it and
  // stops here.
  if (HasFatalFailure()) {
    return;
  }
  CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(4, 3));
  ASSERT_NE(grid, nullptr);
  // Each side of the grab texture is rounded up to a power of two (320 and 480 both become 512),
  // while the content keeps the window size.
  EXPECT_EQ(grid->getTexture()->getPixelsWide(), 512u);
  EXPECT_EQ(grid->getTexture()->getPixelsHigh(), 512u);
  EXPECT_EQ(grid->getTexture()->getContentSizeInPixels().width, 320);
  EXPECT_EQ(grid->getTexture()->getContentSizeInPixels().height, 480);
  // The step is the window size over the grid size: 320 / 4 = 80 and 480 / 3 = 160.
  EXPECT_EQ(grid->getStep().x, 80);
  EXPECT_EQ(grid->getStep().y, 160);
  EXPECT_FALSE(grid->isActive());

  // Tile (1, 2) spans x 80..160 and y 320..480, with corners listed bottom-left, bottom-right,
  // top-left, top-right.
  const ccQuad3 t = grid->originalTile(CCPoint(1, 2));
  const ccQuad3 expected = {{80, 320, 0}, {160, 320, 0}, {80, 480, 0}, {160, 480, 0}};
  EXPECT_TRUE(sameQuad(t, expected));

  // Tile (1, 2) is number 5 (floats 60..71); its neighbours in storage are
  // (1, 1) and (2, 0).
  const ccQuad3 before4 = grid->tile(CCPoint(1, 1));
  const ccQuad3 before6 = grid->tile(CCPoint(2, 0));
  // Distinct values in every slot, so a write that strays into a neighbour would show.
  const ccQuad3 moved = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  grid->setTile(CCPoint(1, 2), moved);
  EXPECT_TRUE(sameQuad(grid->tile(CCPoint(1, 2)), moved));
  EXPECT_TRUE(sameQuad(grid->tile(CCPoint(1, 1)), before4));
  EXPECT_TRUE(sameQuad(grid->tile(CCPoint(2, 0)), before6));
  // The original tiles are kept apart from the drawn tiles, so setTile leaves them unchanged.
  EXPECT_TRUE(sameQuad(grid->originalTile(CCPoint(1, 2)), expected)) << "the original stays";
}

TEST_F(GridTest, ActiveGridDrawsTheNodeThroughItsTilesAndRestoresTheFrameState) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  // The layer fills the window, so every tile that is drawn shows red.
  CCLayerColor* red = CCLayerColor::create(ccc4(255, 0, 0, 255));
  scene->addChild(red);
  CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(4, 2));  // tiles 120 x 160
  ASSERT_NE(grid, nullptr);
  red->setGrid(grid);
  grid->setActive(true);
  grid->setTile(CCPoint(1, 1), ccQuad3{});  // tile (1, 1) off: x 120..240, y 160..320

  // A non-black clear colour makes any change left behind by the grab visible in the comparison.
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  const std::vector<GLfloat> clearBefore = clearColour();
  const std::vector<float> projectionBefore = matrix(KM_GL_PROJECTION);
  // One frame grabs the red layer into the grid texture and draws it back through the tiles.
  pump.step();
  EXPECT_EQ(clearColour(), clearBefore) << "the grab restores the clear colour";
  // Framebuffer 0 is the default one, so drawing has returned to the window.
  EXPECT_EQ(boundFramebuffer(), 0);
  EXPECT_EQ(matrix(KM_GL_PROJECTION), projectionBefore);

  // The background is the director's clear colour (51, 102, 153).
  testkit::expectPixel(60, 80, RGBA{255, 0, 0, 255});
  testkit::expectPixel(300, 240, RGBA{255, 0, 0, 255});
  // (180, 240) lies in the emptied tile, so only the background shows there. Tolerance 1 allows
  // for 0.2, 0.4 and 0.6 rounding to bytes.
  testkit::expectPixel(180, 240, RGBA{51, 102, 153, 255}, 1);
  // (180, 80) lies in tile (1, 0), below the emptied tile, and stays red.
  testkit::expectPixel(180, 80, RGBA{255, 0, 0, 255});
}

TEST_F(GridTest, TurningTheGridOffRestoresTheDirectorProjection) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(2, 2));
  ASSERT_NE(grid, nullptr);
  grid->setActive(true);
  const std::vector<float> projection = matrix(KM_GL_PROJECTION);
  // The director's projection and viewport are captured before the grid changes them.
  const std::vector<GLint> vp = viewport();

  grid->set2DProjection();
  ASSERT_NE(matrix(KM_GL_PROJECTION), projection) << "the grab projection differs";
  // Scrambling the viewport shows that turning the grid off restores it rather than leaving it as
  // it was.
  glViewport(0, 0, 10, 10);
  grid->setActive(false);
  EXPECT_EQ(matrix(KM_GL_PROJECTION), projection);
  EXPECT_EQ(viewport(), vp);
}

TEST_F(GridTest, ANodeWithAnUntouchedCameraGetsOneButNoCameraTransform) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  // A 100 x 100 layer at (50, 50) covers x and y 50..149.
  CCLayerColor* green = CCLayerColor::create(ccc4(0, 255, 0, 255), 100, 100);
  green->setPosition(CCPoint(50, 50));
  scene->addChild(green);
  CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(3, 2));
  green->setGrid(grid);
  grid->setActive(true);
  // Green inside the layer and black just outside it on either side show the layer drawn at its
  // plain position.
  pump.step();
  testkit::expectPixel(100, 100, RGBA{0, 255, 0, 255});
  testkit::expectPixel(160, 100, RGBA{0, 0, 0, 255});
  testkit::expectPixel(40, 40, RGBA{0, 0, 0, 255});
}

TEST_F(GridTest, ABatchNodeDrawsItsSpritesThroughItsGrid) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  // An 8 x 8 texture, every byte 255: opaque white.
  std::vector<unsigned char> px(8 * 8 * 4, 255);
  CCTexture2D* tex = new CCTexture2D();
  ASSERT_TRUE(tex->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8)));
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(tex, 4);
  tex->release();
  // Two white 240 x 320 sprites side by side cover the window.
  for (int i = 0; i < 2; ++i) {
    CCSprite* s = CCSprite::createWithTexture(batch->getTexture());
    s->setAnchorPoint(CCPoint(0, 0));
    // Scaling 8 x 8 by 30 and 40 gives 240 x 320, half the window each.
    s->setScaleX(30);
    s->setScaleY(40);
    s->setPosition(CCPoint(240.0f * i, 0));
    batch->addChild(s);
  }
  scene->addChild(batch);
  // Two tiles of 240 x 320, one over each sprite.
  CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(2, 1));
  ASSERT_NE(grid, nullptr);
  batch->setGrid(grid);
  grid->setActive(true);
  grid->setTile(CCPoint(0, 0), ccQuad3{});  // the left half off
  pump.step();
  // The emptied left tile leaves black, while the right sprite still draws white.
  testkit::expectPixel(100, 160, RGBA{0, 0, 0, 255});
  testkit::expectPixel(380, 160, RGBA{255, 255, 255, 255});
}

}  // namespace

// The atlas node and the character-map label: cell selection, growth, colour
// and opacity, and what is drawn.

#include <GLES2/gl2.h>

#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "label_nodes/CCLabelAtlas.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testkit/GLFixtures.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace engine2d;

namespace {

// A 120 x 32 character map of ten 12 x 32 cells; cell k is (20 k, 255 - 20 k,
// 100), fully opaque. Straight alpha.
CCTexture2D* makeCharMap() {
  // The texture holds four bytes per pixel, RGBA.
  std::vector<unsigned char> px(120 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 120; ++x) {
      // The cell is x / 12; for example, x = 30 is in cell 2. At k = 9 the channels are 180 and
      // 75, still within a byte.
      const int k = x / 12;
      unsigned char* p = &px[(y * 120 + x) * 4];
      p[0] = static_cast<unsigned char>(20 * k);
      p[1] = static_cast<unsigned char>(255 - 20 * k);
      p[2] = 100;
      p[3] = 255;
    }
  }
  CCTexture2D* t = new CCTexture2D();
  EXPECT_TRUE(
      t->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 120, 32, CCSize(120, 32)));
  t->autorelease();
  return t;
}

class LabelAtlasTest : public testkit::Director2DGLFixture {};

}  // namespace

TEST_F(LabelAtlasTest, EachCharacterSelectsItsCell) {
  // With '.' as the start character, each character uses cell (c − '.'): '.' is cell 0 and '0' is
  // cell 2.
  CCLabelAtlas* label = CCLabelAtlas::create("0.", makeCharMap(), 12, 32, '.');
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("0.", label->getString());
  // 120 / 12 gives 10 cells per row, and 32 / 32 gives 1 per column.
  EXPECT_EQ(10u, label->getItemsPerRow());
  EXPECT_EQ(1u, label->getItemsPerColumn());
  // Two characters of width 12 give a width of 24.
  EXPECT_FLOAT_EQ(24, label->getContentSize().width);
  EXPECT_FLOAT_EQ(32, label->getContentSize().height);
  EXPECT_EQ(2u, label->getQuadsToDraw());
  const ccV3F_C4B_T2F_Quad* q = label->getTextureAtlas()->getQuads();
  // '0' is two cells after '.': u from 0.2 to 0.3.
  EXPECT_FLOAT_EQ(0.2f, q[0].tl.texCoords.u);
  EXPECT_FLOAT_EQ(0.3f, q[0].br.texCoords.u);
  EXPECT_FLOAT_EQ(0.0f, q[0].tl.texCoords.v);
  EXPECT_FLOAT_EQ(1.0f, q[0].bl.texCoords.v);
  EXPECT_FLOAT_EQ(0.0f, q[1].tl.texCoords.u);
  // Second character: x from 12 to 24, y from 0 to 32.
  EXPECT_FLOAT_EQ(12, q[1].bl.vertices.x);
  EXPECT_FLOAT_EQ(24, q[1].tr.vertices.x);
  EXPECT_FLOAT_EQ(32, q[1].tr.vertices.y);
  EXPECT_EQ(255, q[1].tl.colors.a);
}

TEST_F(LabelAtlasTest, GrowsBeyondItsCapacityAndShrinksToEmpty) {
  CCLabelAtlas* label = CCLabelAtlas::create("0", makeCharMap(), 12, 32, '.');
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(1u, label->getTextureAtlas()->getCapacity());
  label->setString("0123456");
  // GE because the atlas may grow past the seven quads it needs.
  EXPECT_GE(label->getTextureAtlas()->getCapacity(), 7u);
  EXPECT_EQ(7u, label->getQuadsToDraw());
  // 7 × 12 = 84.
  EXPECT_FLOAT_EQ(84, label->getContentSize().width);
  label->setString("");
  EXPECT_EQ(0u, label->getQuadsToDraw());
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
  // A null string is stored as the empty string.
  label->setString(nullptr);
  EXPECT_STREQ("", label->getString());
}

TEST_F(LabelAtlasTest, CellWiderThanTheTextureDrawsNothingInsteadOfDividingByZero) {
  // A 200-wide cell fits 120 / 200 = 0 times per row. Every quad is then left with zero texture
  // coordinates.
  CCLabelAtlas* label = CCLabelAtlas::create("012", makeCharMap(), 200, 32, '.');
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(0u, label->getItemsPerRow());
  const ccV3F_C4B_T2F_Quad* q = label->getTextureAtlas()->getQuads();
  EXPECT_FLOAT_EQ(0, q[2].tr.texCoords.u);
  // Zero cell width and height must also create a label, with 0 items per row and per column.
  CCLabelAtlas* zero = CCLabelAtlas::create("0", makeCharMap(), 0, 0, '.');
  ASSERT_NE(nullptr, zero);
  EXPECT_EQ(0u, zero->getItemsPerColumn());
}

TEST_F(LabelAtlasTest, OpacityFollowsThePremultipliedRule) {
  CCLabelAtlas* label = CCLabelAtlas::create("0", makeCharMap(), 12, 32, '.');
  ASSERT_NE(nullptr, label);
  // Raw pixels are straight alpha: normal blending, colours not modified.
  EXPECT_FALSE(label->isOpacityModifyRGB());
  // GL_SRC_ALPHA is the source factor for straight-alpha blending.
  EXPECT_EQ(GL_SRC_ALPHA, label->getBlendFunc().src);
  label->setColor(ccc3(200, 100, 50));
  label->setOpacity(128);
  EXPECT_EQ(200, label->getDisplayedColor().r);
  // With the modify flag the colour is premultiplied by the opacity, and the
  // getter still answers the colour as set.
  label->setOpacityModifyRGB(true);
  // Red is 200 × 128 / 255 ≈ 100.4, giving 100, and green is 100 × 128 / 255 ≈ 50.2, giving 50.
  EXPECT_EQ(100, label->getDisplayedColor().r);
  EXPECT_EQ(50, label->getDisplayedColor().g);
  EXPECT_EQ(200, label->getColor().r);
  label->setOpacity(255);
  // At full opacity the premultiplied colour equals the colour as set.
  EXPECT_EQ(200, label->getDisplayedColor().r);
}

TEST_F(LabelAtlasTest, DrawsTheSelectedCellsTinted) {
  CCScene* scene = CCScene::create();
  CCLabelAtlas* label = CCLabelAtlas::create("0/", makeCharMap(), 12, 32, '.');
  ASSERT_NE(nullptr, label);
  label->setPosition(CCPoint(100, 100));
  // The zero anchor puts the label's lower-left corner at (100, 100), so the cells span x 100–112
  // and 112–124.
  label->setAnchorPoint(CCPoint(0, 0));
  scene->addChild(label);
  director->runWithScene(scene);
  pump.step(2);
  // '0' is cell 2 (40, 215, 100); '/' is cell 1 (20, 235, 100).
  EXPECT_TRUE(testkit::pixelMatches(106, 116, {40, 215, 100, 255}, 2));
  EXPECT_TRUE(testkit::pixelMatches(118, 116, {20, 235, 100, 255}, 2));
  // x = 130 lies past the label's right edge at 124, so only the black background shows there.
  EXPECT_TRUE(testkit::pixelMatches(130, 116, {0, 0, 0, 255}, 0));
  label->setColor(ccc3(255, 0, 255));
  pump.step();
  // The tint multiplies each channel. Red 40 × 255 / 255 stays 40, green 215 × 0 becomes 0, and
  // blue stays 100.
  EXPECT_TRUE(testkit::pixelMatches(106, 116, {40, 0, 100, 255}, 2));
}

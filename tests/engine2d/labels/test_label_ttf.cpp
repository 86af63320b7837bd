// The system-font label: when it renders a new texture, and what it shows.

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "support/CCPointExtension.h"
#include "testkit/GLFixtures.h"
#include "testkit/LogSink.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"

using namespace engine2d;

namespace {

// Adds nothing to the director fixture; the tests use its director and its pump, which steps
// frames before pixels are read.
class LabelTTFTest : public testkit::Director2DGLFixture {};

}  // namespace

TEST_F(LabelTTFTest, CreateCentresAtTheTopAndSizesToTheText) {
  CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 20);
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("Hi", label->getString());
  EXPECT_STREQ("Helvetica", label->getFontName());
  EXPECT_EQ(kCCTextAlignmentCenter, label->getHorizontalAlignment());
  EXPECT_EQ(kCCVerticalTextAlignmentTop, label->getVerticalAlignment());
  ASSERT_NE(nullptr, label->getTexture());
  // The label sizes itself to the rendered bitmap, so its content size must equal the texture's in
  // both directions.
  const CCSize tex = label->getTexture()->getContentSize();
  EXPECT_GT(tex.width, 10);
  EXPECT_FLOAT_EQ(tex.width, label->getContentSize().width);
  EXPECT_FLOAT_EQ(tex.height, label->getContentSize().height);
  // The shader cache hands out one program per key, so a pointer comparison shows the label uses
  // the position-texture-colour program.
  EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor),
            label->getShaderProgram());
}

TEST_F(LabelTTFTest, DefaultInitIsAnEmptyLeftAlignedHelveticaWithoutTexture) {
  CCLabelTTF* label = CCLabelTTF::create();
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("", label->getString());
  EXPECT_STREQ("Helvetica", label->getFontName());
  EXPECT_FLOAT_EQ(12, label->getFontSize());
  EXPECT_EQ(kCCTextAlignmentLeft, label->getHorizontalAlignment());
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
}

TEST_F(LabelTTFTest, RebuildsOnlyWhenTheRenderingChanges) {
  CCLabelTTF* label = CCLabelTTF::create("Score", "Helvetica", 20);
  ASSERT_NE(nullptr, label);
  CCTexture2D* tex = label->getTexture();
  // A rebuild makes a new texture while the old one is still held, so the
  // texture pointer changes exactly when the label rendered again.
  auto rebuilt = [&]() {
    const bool changed = label->getTexture() != tex;
    tex = label->getTexture();
    return changed;
  };
  // Setting a value the label already holds must not render again; the values below match what
  // create set, as the first test shows for the alignments.
  label->setString("Score");
  EXPECT_FALSE(rebuilt());
  label->setFontSize(20);
  label->setFontName("Helvetica");
  label->setDimensions(CCSizeZero);
  label->setHorizontalAlignment(kCCTextAlignmentCenter);
  label->setVerticalAlignment(kCCVerticalTextAlignmentTop);
  EXPECT_FALSE(rebuilt());

  label->setString("Score 1");
  EXPECT_TRUE(rebuilt());
  label->setFontSize(24);
  EXPECT_TRUE(rebuilt());
  label->setFontName("Arial");
  EXPECT_TRUE(rebuilt());
  // A fixed box replaces the text's own size, so the content width becomes the box width of 200.
  label->setDimensions(CCSize(200, 50));
  EXPECT_TRUE(rebuilt());
  EXPECT_FLOAT_EQ(200, label->getContentSize().width);
  label->setHorizontalAlignment(kCCTextAlignmentRight);
  EXPECT_TRUE(rebuilt());
  label->setVerticalAlignment(kCCVerticalTextAlignmentBottom);
  EXPECT_TRUE(rebuilt());

  // With true as the last argument the stroke is rendered at once; repeating identical stroke
  // values is then treated as no change.
  label->enableStroke(ccc3(10, 20, 30), 2, true);
  EXPECT_TRUE(rebuilt());
  label->enableStroke(ccc3(10, 20, 30), 2, true);
  EXPECT_FALSE(rebuilt());
  // With false, the new colour and stroke are stored but the texture is left as it was until a
  // later render.
  label->enableStroke(ccc3(10, 20, 31), 2, false);
  EXPECT_FALSE(rebuilt());
  // Disabling an enabled stroke renders again; a second disable finds nothing to change.
  label->disableStroke(true);
  EXPECT_TRUE(rebuilt());
  label->disableStroke(true);
  EXPECT_FALSE(rebuilt());
}

TEST_F(LabelTTFTest, EmptyLabelDefersTheNewSizeToTheNextText) {
  CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 12);
  ASSERT_NE(nullptr, label);
  CCTexture2D* const initial = label->getTexture();  // the sprite's own
  // While the string is empty, font and alignment setters keep the sprite's initial texture; the
  // new size shows only once text arrives.
  label->setFontSize(40);
  label->setHorizontalAlignment(kCCTextAlignmentRight);
  EXPECT_EQ(initial, label->getTexture());
  label->setString("x");
  ASSERT_NE(initial, label->getTexture());
  CCLabelTTF* small = CCLabelTTF::create("x", "Helvetica", 12);
  // Size 40 against size 12 for the same letter: more than twice the height shows the stored size
  // was applied by setString.
  EXPECT_GT(label->getContentSize().height, 2 * small->getContentSize().height);
  // Stroke setters render even an empty label's (empty) text.
  CCLabelTTF* empty = CCLabelTTF::create("", "Helvetica", 12);
  CCTexture2D* const before = empty->getTexture();
  empty->enableStroke(ccc3(1, 2, 3), 1);
  EXPECT_NE(before, empty->getTexture());
}

TEST_F(LabelTTFTest, FontSizeIsTruncatedAndStrokeColourScaled) {
  CCLabelTTF* fractional = CCLabelTTF::create("Hg", "Helvetica", 12.7f);
  CCLabelTTF* whole = CCLabelTTF::create("Hg", "Helvetica", 12);
  ASSERT_TRUE(fractional && whole);
  // 12.7 is cut to 12 before rendering, so both labels come out the same size.
  EXPECT_FLOAT_EQ(whole->getContentSize().width, fractional->getContentSize().width);
  EXPECT_FLOAT_EQ(whole->getContentSize().height, fractional->getContentSize().height);

  fractional->enableStroke(ccc3(128, 64, 0), 1.5f, false);
  ccFontDefinition def = fractional->_prepareTextDefinition(true);
  EXPECT_EQ(12, def.m_fontSize);
  EXPECT_TRUE(def.m_stroke.m_strokeEnabled);
  // The definition holds the colour on a 0 to 255 scale; 128 / 255 is about 0.502 and 64 / 255
  // about 0.251.
  EXPECT_NEAR(0.502, def.m_stroke.m_strokeColor.r / 255.0, 1e-3);
  EXPECT_NEAR(0.251, def.m_stroke.m_strokeColor.g / 255.0, 1e-3);
  EXPECT_FLOAT_EQ(1.5f, def.m_stroke.m_strokeSize);
  EXPECT_FALSE(def.m_shadow.m_shadowEnabled);
  // No colour was set on the label, so the fill stays white.
  EXPECT_EQ(255, def.m_fontFillColor.r);
}

TEST_F(LabelTTFTest, ClearedOrUndrawableTextShowsNothing) {
  testkit::LogSink log;
  CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 20);
  ASSERT_NE(nullptr, label);
  label->setString("");
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
  EXPECT_FLOAT_EQ(0, label->getContentSize().height);
  // The sink collects log output; clearing the text must empty the label without writing anything.
  EXPECT_TRUE(log.lines().empty());
  // A size the renderer cannot draw: nothing shows, and nothing is logged.
  label->setFontSize(0.5f);
  label->setString("abc");
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
  EXPECT_FLOAT_EQ(0, label->getContentSize().height);
  EXPECT_TRUE(log.lines().empty());
}

// Sizes beyond the range of int (a layout file can carry any float) are
// refused by the renderer: nothing shows. (The conversion to whole pixels
// used to overflow; the layout fuzz target found it.)
TEST_F(LabelTTFTest, SizesBeyondTheIntRangeShowNothing) {
  CCLabelTTF* label = CCLabelTTF::create("abc", "Helvetica", 20);
  ASSERT_NE(nullptr, label);
  // Both signs of a width past the int range end with an empty label instead of a huge bitmap.
  label->setDimensions(CCSize(8.17e25f, 40));
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
  label->setDimensions(CCSize(-8.17e25f, 40));
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
  // A zero box returns to sizing by the text, so the label shows again.
  label->setDimensions(CCSize(0, 0));
  EXPECT_GT(label->getContentSize().width, 0);
  label->setFontSize(1e30f);
  EXPECT_FLOAT_EQ(0, label->getContentSize().width);
}

TEST_F(LabelTTFTest, DrawsTheTextInsideItsBoxTintedByItsColour) {
  CCScene* scene = CCScene::create();
  CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 40);
  ASSERT_NE(nullptr, label);
  label->setColor(ccc3(255, 0, 0));
  label->setPosition(CCPoint(240, 160));
  scene->addChild(label);
  director->runWithScene(scene);
  pump.step(2);
  const CCSize size = label->getContentSize();
  // The label's default anchor is its centre, so its box spans the position plus or minus half the
  // content size.
  const int x0 = static_cast<int>(240 - size.width / 2);
  const int y0 = static_cast<int>(160 - size.height / 2);
  // The whole 480 by 320 surface is read as RGBA, row by row from y 0.
  const std::vector<uint8_t> all = testkit::readPixels(0, 0, 480, 320);
  int inside = 0, outside = 0, nonRed = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 480; ++x) {
      const uint8_t* p = &all[(static_cast<size_t>(y) * 480 + x) * 4];
      // A red channel above 64 counts as ink; the box check allows one pixel of margin for
      // filtering at the edges.
      if (p[0] > 64) {
        const bool in =
            x >= x0 - 1 && x <= x0 + size.width + 1 && y >= y0 - 1 && y <= y0 + size.height + 1;
        (in ? inside : outside)++;
        // Any green or blue above 8 in an inked pixel would mean the red tint was not applied to
        // that pixel.
        if (p[1] > 8 || p[2] > 8) {
          ++nonRed;
        }
      }
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(0, outside);
  EXPECT_EQ(0, nonRed);
}

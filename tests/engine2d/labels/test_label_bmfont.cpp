// The bitmap-font label: the .fnt parser, the cache, character layout, line
// breaking, alignment, colour, and what is drawn.

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BMFontFixture.h"
#include "CCDirector.h"
#include "label_nodes/CCLabelBMFont.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/GLFixtures.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using label_test::writeFile;

namespace {

class BMFontTest : public testkit::Director2DGLFixture {
 protected:
  void SetUp() override {
    Director2DGLFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    dir = label_test::scratchDir();
    fnt = label_test::writeTestFont(dir);
  }
  void TearDown() override {
    CCLabelBMFont::purgeCachedData();
    Director2DGLFixture::TearDown();
  }

  CCSprite* charAt(CCLabelBMFont* label, int tag) {
    return static_cast<CCSprite*>(label->getChildByTag(tag));
  }

  std::string laidOut(CCLabelBMFont* label) {
    std::string s;
    for (const unsigned short* p = label->getLaidOutString(); p && *p; ++p) {
      s += static_cast<char>(*p);
    }
    return s;
  }

  std::string dir;
  std::string fnt;
};

}  // namespace

TEST_F(BMFontTest, ParserReadsEveryLineKind) {
  writeFile(dir + "other.fnt",
            "info face=\"X\" padding=5,6,7,8 spacing=0,0\r\n"
            "common lineHeight=33 base=20\n"
            "page id=0 file=\"first.png\"\n"
            "page id=1 file=\"sub/second.png\"\n"
            "chars count=2\n"
            "char id=65 x=1 y=2 width=3 height=4 xoffset=-5 yoffset=6 xadvance=7 page=0\n"
            "char id=65 x=10 y=20 width=30 height=40 xoffset=-1 yoffset=-2 xadvance=9 page=0\n"
            "char id=70\n"
            "kernings count=1\n"
            "kerning first=65 second=66 amount=-3\n");
  CCBMFontConfiguration* c = CCBMFontConfiguration::create((dir + "other.fnt").c_str());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(5, c->getPadding().top);
  EXPECT_EQ(6, c->getPadding().right);
  EXPECT_EQ(7, c->getPadding().bottom);
  EXPECT_EQ(8, c->getPadding().left);
  EXPECT_EQ(33, c->getCommonHeight());
  // The later page line wins; the name is relative to the .fnt file.
  EXPECT_EQ(dir + "sub/second.png", c->getAtlasName());
  // The later definition of a duplicated id wins.
  const ccBMFontDef* a = c->getFontDef(65);
  ASSERT_NE(nullptr, a);
  EXPECT_FLOAT_EQ(10, a->rect.origin.x);
  EXPECT_FLOAT_EQ(40, a->rect.size.height);
  EXPECT_EQ(-1, a->xOffset);
  EXPECT_EQ(-2, a->yOffset);
  EXPECT_EQ(9, a->xAdvance);
  // A glyph line with only an id reads the rest as 0.
  ASSERT_NE(nullptr, c->getFontDef(70));
  EXPECT_EQ(0, c->getFontDef(70)->xAdvance);
  EXPECT_EQ(2u, c->getCharacterSet()->size());
  EXPECT_EQ(-3, c->getKerningAmount(65, 66));
  EXPECT_EQ(0, c->getKerningAmount(66, 65));
  EXPECT_EQ(nullptr, c->getFontDef(66));
}

TEST_F(BMFontTest, MissingFileFailsAndIsNotCached) {
  EXPECT_EQ(nullptr, CCBMFontConfiguration::create((dir + "none.fnt").c_str()));
  EXPECT_EQ(nullptr, FNTConfigLoadFile((dir + "none.fnt").c_str()));
  EXPECT_EQ(nullptr, CCLabelBMFont::create("A", (dir + "none.fnt").c_str()));
  // Once the file exists, the same name loads.
  writeFile(dir + "none.fnt", "common lineHeight=4\n");
  EXPECT_NE(nullptr, FNTConfigLoadFile((dir + "none.fnt").c_str()));
}

TEST_F(BMFontTest, CacheSharesOneConfigurationUntilPurged) {
  CCBMFontConfiguration* first = FNTConfigLoadFile(fnt.c_str());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, FNTConfigLoadFile(fnt.c_str()));
  CCLabelBMFont* label = CCLabelBMFont::create("A", fnt.c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(first, label->getConfiguration());
  CCLabelBMFont::purgeCachedData();
  // The label keeps its own alive; the cache makes a new one.
  EXPECT_EQ(20, label->getConfiguration()->getCommonHeight());
  EXPECT_NE(nullptr, FNTConfigLoadFile(fnt.c_str()));
}

TEST_F(BMFontTest, NewlineLeavesATagGapAndStacksLines) {
  CCLabelBMFont* label = CCLabelBMFont::create("ab\ncd", fnt.c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("ab\ncd", label->getString());
  EXPECT_FLOAT_EQ(40, label->getContentSize().height);
  EXPECT_FLOAT_EQ(20, label->getContentSize().width);
  for (int tag : {0, 1, 3, 4}) {
    ASSERT_NE(nullptr, charAt(label, tag)) << tag;
  }
  EXPECT_EQ(nullptr, charAt(label, 2));
  // Pen y 20 for the first line, 0 for the second: y = pen + (20 - 2) - 8.
  EXPECT_FLOAT_EQ(30, charAt(label, 0)->getPosition().y);
  EXPECT_FLOAT_EQ(30, charAt(label, 1)->getPosition().y);
  EXPECT_FLOAT_EQ(10, charAt(label, 3)->getPosition().y);
  EXPECT_FLOAT_EQ(5, charAt(label, 3)->getPosition().x);
  EXPECT_FLOAT_EQ(15, charAt(label, 4)->getPosition().x);
}

TEST_F(BMFontTest, KerningMovesTheSecondGlyphAndThePen) {
  CCLabelBMFont* av = CCLabelBMFont::create("AV", fnt.c_str());
  CCLabelBMFont* va = CCLabelBMFont::create("VA", fnt.c_str());
  ASSERT_TRUE(av && va);
  EXPECT_FLOAT_EQ(13, charAt(av, 1)->getPosition().x);
  EXPECT_FLOAT_EQ(18, av->getContentSize().width);
  EXPECT_FLOAT_EQ(15, charAt(va, 1)->getPosition().x);
  EXPECT_FLOAT_EQ(20, va->getContentSize().width);
}

TEST_F(BMFontTest, LastGlyphWiderThanItsAdvanceWidensTheLabel) {
  CCLabelBMFont* label = CCLabelBMFont::create("AW", fnt.c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_FLOAT_EQ(24, label->getContentSize().width);
  // Characters the font lacks are skipped without a sprite or advance.
  CCLabelBMFont* gaps = CCLabelBMFont::create("AZA", fnt.c_str());
  EXPECT_EQ(nullptr, charAt(gaps, 1));
  EXPECT_FLOAT_EQ(15, charAt(gaps, 2)->getPosition().x);
}

TEST_F(BMFontTest, LineBreaking) {
  struct Case {
    const char* name;
    const char* text;
    float width;
    bool withoutSpace;
    const char* expected;
  };
  const Case cases[] = {
      {"word wrap", "hello world", 100, false, "hello\nworld"},
      {"word wrap keeps short text", "hello", 100, false, "hello"},
      {"character wrap", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 100, true,
       "xxxxxxxxxx\nxxxxxxxxxx\nxxxxxxxxxx"},
      {"existing newline", "ab\ncd", 100, false, "ab\ncd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCLabelBMFont* label = CCLabelBMFont::create(c.text, fnt.c_str(), c.width);
    ASSERT_NE(nullptr, label);
    label->setLineBreakWithoutSpace(c.withoutSpace);
    EXPECT_EQ(c.expected, laidOut(label));
    EXPECT_STREQ(c.text, label->getString());
  }
}

TEST_F(BMFontTest, WidthNarrowerThanOneGlyphEnds) {
  for (bool withoutSpace : {false, true}) {
    SCOPED_TRACE(withoutSpace);
    CCLabelBMFont* label = CCLabelBMFont::create("abc de", fnt.c_str(), 5);
    ASSERT_NE(nullptr, label);
    label->setLineBreakWithoutSpace(withoutSpace);
    // Every letter still shows (the space may be trimmed at a break).
    int visible = 0;
    for (int tag = 0; tag < 20; ++tag) {
      CCSprite* sp = charAt(label, tag);
      if (sp && sp->isVisible()) {
        ++visible;
      }
    }
    EXPECT_GE(visible, 5);
  }
}

TEST_F(BMFontTest, CentreAndRightAlignmentShiftEachLine) {
  CCLabelBMFont* label = CCLabelBMFont::create("ab\nabcd", fnt.c_str(), -1, kCCTextAlignmentCenter);
  ASSERT_NE(nullptr, label);
  EXPECT_FLOAT_EQ(40, label->getContentSize().width);
  // Line 1 is 20 wide in a 40-wide label: shifted by 10.
  EXPECT_FLOAT_EQ(15, charAt(label, 0)->getPosition().x);
  EXPECT_FLOAT_EQ(25, charAt(label, 1)->getPosition().x);
  EXPECT_FLOAT_EQ(5, charAt(label, 3)->getPosition().x);
  label->setAlignment(kCCTextAlignmentRight);
  EXPECT_FLOAT_EQ(25, charAt(label, 0)->getPosition().x);
  EXPECT_FLOAT_EQ(5, charAt(label, 3)->getPosition().x);
}

TEST_F(BMFontTest, EmptyTextHidesEveryCharacterAndKeepsTheSize) {
  CCLabelBMFont* label = CCLabelBMFont::create("abc", fnt.c_str());
  ASSERT_NE(nullptr, label);
  label->setString("");
  for (int tag = 0; tag < 3; ++tag) {
    EXPECT_FALSE(charAt(label, tag)->isVisible());
  }
  EXPECT_FLOAT_EQ(30, label->getContentSize().width);
  // A longer text reuses the sprites and makes the missing ones.
  label->setString("abcd");
  EXPECT_TRUE(charAt(label, 0)->isVisible());
  EXPECT_NE(nullptr, charAt(label, 3));
}

TEST_F(BMFontTest, ColourAndOpacityReachEveryCharacter) {
  CCLabelBMFont* label = CCLabelBMFont::create("ab", fnt.c_str());
  ASSERT_NE(nullptr, label);
  label->setColor(ccc3(255, 0, 0));
  label->setOpacity(128);
  for (int tag = 0; tag < 2; ++tag) {
    EXPECT_EQ(255, charAt(label, tag)->getDisplayedColor().r);
    EXPECT_EQ(0, charAt(label, tag)->getDisplayedColor().g);
    EXPECT_EQ(128, charAt(label, tag)->getDisplayedOpacity());
  }
  // New characters take the label's colour too.
  label->setString("abc");
  EXPECT_EQ(0, charAt(label, 2)->getDisplayedColor().g);
}

TEST_F(BMFontTest, FontSwitchAndAFailedSwitch) {
  CCLabelBMFont* label = CCLabelBMFont::create("ab", fnt.c_str());
  ASSERT_NE(nullptr, label);
  label->setFntFile((dir + "none.fnt").c_str());
  EXPECT_EQ(fnt, label->getFntFile());
  EXPECT_NE(nullptr, label->getConfiguration());
  CCLabelBMFont* bare = CCLabelBMFont::create();
  ASSERT_NE(nullptr, bare);
  bare->setString("ab");  // no font: nothing laid out
  EXPECT_EQ(0u, bare->getChildrenCount());
  bare->setFntFile(fnt.c_str());
  EXPECT_EQ(fnt, bare->getFntFile());
}

TEST_F(BMFontTest, DrawsEachGlyphFromTheSheet) {
  CCScene* scene = CCScene::create();
  CCLabelBMFont* label = CCLabelBMFont::create("AB", fnt.c_str());
  ASSERT_NE(nullptr, label);
  label->setAnchorPoint(CCPoint(0, 0));
  label->setPosition(CCPoint(100, 100));
  scene->addChild(label);
  director->runWithScene(scene);
  pump.step(2);
  // A covers x 100..110, B 110..120; both from y 102 to 118.
  EXPECT_TRUE(testkit::pixelMatches(105, 110, label_test::glyphColour(0), 2));
  EXPECT_TRUE(testkit::pixelMatches(115, 110, label_test::glyphColour(1), 2));
  EXPECT_TRUE(testkit::pixelMatches(125, 110, {0, 0, 0, 255}));
  EXPECT_TRUE(testkit::pixelMatches(105, 99, {0, 0, 0, 255}));
}

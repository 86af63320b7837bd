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
#include "textures/CCTexture2D.h"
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

// Numbers outside the 16-bit glyph range are clamped as they are read; a
// label laid out with them does not overflow (the sanitiser build stops on a
// signed overflow).
TEST_F(BMFontTest, OutOfRangeNumbersAreClampedToTheGlyphRange) {
  writeFile(dir + "huge.fnt",
            "info face=\"X\" padding=99999999999,-99999999999,3,x\n"
            "common lineHeight=2147483647 base=20\n"
            "page id=0 file=\"sheet.png\"\n"
            "char id=65 x=0 y=0 width=10 height=16 xoffset=99999 yoffset=-99999 "
            "xadvance=2147483648\n"
            "char id=66 x=10 y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10\n"
            "char id=-1 x=0 y=0 width=1 height=1 xadvance=1\n"
            "kerning first=65 second=66 amount=2147483647\n"
            "kerning first=66 second=65 amount=-99999999999999999999\n");
  CCBMFontConfiguration* c = CCBMFontConfiguration::create((dir + "huge.fnt").c_str());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(32767, c->getPadding().top);
  EXPECT_EQ(-32768, c->getPadding().right);
  EXPECT_EQ(3, c->getPadding().bottom);
  EXPECT_EQ(0, c->getPadding().left) << "no number: the side keeps its value";
  EXPECT_EQ(32767, c->getCommonHeight());
  const ccBMFontDef* a = c->getFontDef(65);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(32767, a->xOffset);
  EXPECT_EQ(-32768, a->yOffset);
  EXPECT_EQ(32767, a->xAdvance);
  EXPECT_NE(nullptr, c->getFontDef(0xFFFFFFFFu)) << "a negative id wraps round as %u reads it";
  EXPECT_EQ(32767, c->getKerningAmount(65, 66));
  EXPECT_EQ(-32768, c->getKerningAmount(66, 65));

  CCLabelBMFont* label = CCLabelBMFont::create("AB\nA", (dir + "huge.fnt").c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_FLOAT_EQ(2 * 32767.0f, label->getContentSize().height);
  // A: advance 32767; B: kerning 32767 + advance 10.
  EXPECT_FLOAT_EQ(32767.0f + 32767.0f + 10.0f, label->getContentSize().width);
}

// The pen runs past the range of int: 70,000 line breaks of height 32767
// make a label about 2.29e9 pixels high.
TEST_F(BMFontTest, ManyTallLinesPassTheIntRange) {
  writeFile(dir + "tall.fnt",
            "common lineHeight=32767\n"
            "page id=0 file=\"sheet.png\"\n"
            "char id=65 x=0 y=0 width=10 height=16 xadvance=10\n");
  const std::string text = "A" + std::string(70000, '\n') + "A";
  CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), (dir + "tall.fnt").c_str());
  ASSERT_NE(nullptr, label);
  const double expected = 70001.0 * 32767.0;
  EXPECT_GT(expected, 2147483647.0);
  EXPECT_NEAR(expected, label->getContentSize().height, expected * 1e-6);
  ASSERT_NE(nullptr, charAt(label, 70001));
  EXPECT_NEAR(0, charAt(label, 70001)->getPosition().y, 32767);
  EXPECT_NEAR(expected, charAt(label, 0)->getPosition().y, 32767 * 2);
}

// A text longer than the batch can hold (16,384 quads, the most 16-bit
// indices address) shows its first 16,384 characters; the character the batch
// refused is not used after it was freed.
TEST_F(BMFontTest, TextLongerThanTheBatchShowsWhatFits) {
  const std::string text(16400, 'A');
  CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), fnt.c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(16384u, label->getChildrenCount());
  EXPECT_FLOAT_EQ(16384 * 10, label->getContentSize().width);
}

// A .fnt without a page line names no sheet: the label is built on an empty
// texture and still lays its characters out.
TEST_F(BMFontTest, AFontWithoutAPageLineLaysOutOnAnEmptyTexture) {
  writeFile(dir + "nopage.fnt",
            "common lineHeight=20\n"
            "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10\n");
  CCBMFontConfiguration* c = CCBMFontConfiguration::create((dir + "nopage.fnt").c_str());
  ASSERT_NE(nullptr, c);
  EXPECT_STREQ("", c->getAtlasName());
  CCLabelBMFont* label = CCLabelBMFont::create("AA", (dir + "nopage.fnt").c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_FLOAT_EQ(20, label->getContentSize().width);
  ASSERT_NE(nullptr, charAt(label, 1));
  EXPECT_FLOAT_EQ(15, charAt(label, 1)->getPosition().x);
  CCScene* scene = CCScene::create();
  scene->addChild(label);
  scene->visit();  // nothing to draw from, nothing fails
}

// Windows line ends on every line kind: the quoted sheet name and the last
// number of a line stop before the carriage return.
TEST_F(BMFontTest, CarriageReturnsEndEveryLineKind) {
  writeFile(dir + "crlf.fnt",
            "info face=\"X\" padding=1,2,3,4\r\n"
            "common lineHeight=20\r\n"
            "page id=0 file=\"sheet.png\"\r\n"
            "char id=65 x=0 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=11\r\n"
            "char id=66 x=10 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=10\r\n"
            "kerning first=65 second=66 amount=-3\r\n");
  CCBMFontConfiguration* c = CCBMFontConfiguration::create((dir + "crlf.fnt").c_str());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(dir + "sheet.png", c->getAtlasName());
  EXPECT_EQ(4, c->getPadding().left);
  ASSERT_NE(nullptr, c->getFontDef(65));
  EXPECT_EQ(11, c->getFontDef(65)->xAdvance);
  EXPECT_EQ(-3, c->getKerningAmount(65, 66));
  CCLabelBMFont* label = CCLabelBMFont::create("AB", (dir + "crlf.fnt").c_str());
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(256u, label->getTexture()->getPixelsWide()) << "the sheet was found";
  EXPECT_FLOAT_EQ(18, label->getContentSize().width);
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

// The text renderer (CCImage::initWithStringShadowStroke): what it draws into
// the bitmap, read back pixel by pixel.

#include <cstdlib>
#include <cstring>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace engine2d;
using label_test::Box;
using label_test::litBox;

namespace {

struct Rendered {
  CCImage img;
  bool ok = false;
};

void render(Rendered* r, const char* text, int w = 0, int h = 0,
            CCImage::ETextAlign align = CCImage::kAlignCenter, const char* font = "Helvetica",
            int size = 20) {
  r->ok = r->img.initWithString(text, w, h, align, font, size);
}

// Whether an installed font covers the code point (the Chinese tests need
// one; a machine without any skips them rather than fail).
bool someFontCovers(unsigned int code) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) {
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

TEST(TextRenderer, TextFitsItsBitmapAndIsWhitePremultiplied) {
  Rendered r;
  render(&r, "Hi");
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.img.hasAlpha());
  EXPECT_TRUE(r.img.isPremultipliedAlpha());
  // About the height of a 20-pixel line, about as wide as two letters.
  EXPECT_GE(r.img.getHeight(), 20);
  EXPECT_LE(r.img.getHeight(), 30);
  EXPECT_GE(r.img.getWidth(), 12);
  EXPECT_LE(r.img.getWidth(), 40);
  const Box b = litBox(r.img);
  ASSERT_FALSE(b.empty());
  // Ink reaches near the left and right edges: the bitmap is the text's box.
  EXPECT_LE(b.minX, 4);
  EXPECT_GE(b.maxX, r.img.getWidth() - 5);
  // Fully covered pixels are white (premultiplied: colour equals alpha).
  const unsigned char* px = r.img.getData();
  int solid = 0;
  for (size_t i = 0; i < r.img.getDataSize(); i += 4) {
    if (px[i + 3] == 255) {
      ++solid;
      EXPECT_EQ(255, px[i]);
      EXPECT_EQ(255, px[i + 1]);
      EXPECT_EQ(255, px[i + 2]);
    } else {
      EXPECT_LE(px[i], px[i + 3]);
    }
  }
  EXPECT_GT(solid, 10);
}

TEST(TextRenderer, HorizontalAlignmentMovesTheTextInsideTheBox) {
  struct Case {
    CCImage::ETextAlign align;
    double minCentroid, maxCentroid;
  };
  const Case cases[] = {
      {CCImage::kAlignTopLeft, 0, 60},
      {CCImage::kAlignTop, 120, 180},
      {CCImage::kAlignTopRight, 240, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Rendered r;
    render(&r, "Hello", 300, 60, c.align);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(300, r.img.getWidth());
    EXPECT_EQ(60, r.img.getHeight());
    const Box b = litBox(r.img);
    EXPECT_GE(b.centroidX(), c.minCentroid);
    EXPECT_LE(b.centroidX(), c.maxCentroid);
    // Top alignment: the ink is in the upper half.
    EXPECT_LT(b.maxY, 30);
  }
}

TEST(TextRenderer, VerticalAlignmentBottomAndCentre) {
  Rendered bottom, centre;
  render(&bottom, "Hello", 300, 100, CCImage::kAlignBottom);
  render(&centre, "Hello", 300, 100, CCImage::kAlignCenter);
  ASSERT_TRUE(bottom.ok && centre.ok);
  EXPECT_GT(litBox(bottom.img).minY, 70);
  const Box c = litBox(centre.img);
  EXPECT_GT(c.minY, 30);
  EXPECT_LT(c.maxY, 70);
}

TEST(TextRenderer, NewlineGivesTwoSeparateBands) {
  Rendered one, two;
  render(&one, "A");
  render(&two, "A\nB");
  ASSERT_TRUE(one.ok && two.ok);
  EXPECT_EQ(2 * one.img.getHeight(), two.img.getHeight());
  // Lit rows, then unlit rows, then lit rows again.
  int bands = 0;
  bool inBand = false;
  for (int y = 0; y < two.img.getHeight(); ++y) {
    const bool lit = label_test::rowLit(two.img, y);
    if (lit && !inBand) {
      ++bands;
    }
    inBand = lit;
  }
  EXPECT_EQ(2, bands);
}

TEST(TextRenderer, WidthWithoutHeightWrapsTheText) {
  Rendered oneLine, wrapped;
  render(&oneLine, "the quick brown fox");
  render(&wrapped, "the quick brown fox jumps over the lazy dog", 100, 0, CCImage::kAlignTopLeft);
  ASSERT_TRUE(oneLine.ok && wrapped.ok);
  EXPECT_EQ(100, wrapped.img.getWidth());
  EXPECT_GE(wrapped.img.getHeight(), 3 * oneLine.img.getHeight());
  const Box b = litBox(wrapped.img);
  EXPECT_LT(b.maxX, 100);
}

TEST(TextRenderer, AWordWiderThanTheBoxBreaksAndEnds) {
  Rendered r;
  render(&r, "WWWWWWWWWWWWWWWWWWWW", 10, 0, CCImage::kAlignTopLeft);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(10, r.img.getWidth());
  EXPECT_GT(r.img.getHeight(), 20 * 10);  // one W a line
}

TEST(TextRenderer, StrokeAddsStrokeColouredPixels) {
  auto countReddish = [](CCImage& img) {
    int n = 0;
    const unsigned char* px = img.getData();
    for (size_t i = 0; i < img.getDataSize(); i += 4) {
      if (px[i + 3] > 200 && px[i] > 200 && px[i + 1] < 60) {
        ++n;
      }
    }
    return n;
  };
  CCImage plain, stroked;
  ASSERT_TRUE(plain.initWithStringShadowStroke("Hi", 0, 0, CCImage::kAlignCenter, "Helvetica", 30));
  ASSERT_TRUE(stroked.initWithStringShadowStroke("Hi", 0, 0, CCImage::kAlignCenter, "Helvetica", 30,
                                                 1, 1, 1, false, 0, 0, 0, 0, true, 1, 0, 0, 3));
  EXPECT_EQ(0, countReddish(plain));
  EXPECT_GT(countReddish(stroked), 50);
  // The outline makes room for itself on every side.
  EXPECT_EQ(plain.getWidth() + 6, stroked.getWidth());
  EXPECT_EQ(plain.getHeight() + 6, stroked.getHeight());
}

// A stroked text in a box wraps inside the box less the stroke on both
// sides; a box narrower than the two strokes wraps one character a line.
TEST(TextRenderer, StrokeWithAWrapWidthWrapsInsideTheStroke) {
  auto stroked = [](CCImage* img, const char* text, int width) {
    return img->initWithStringShadowStroke(text, width, 0, CCImage::kAlignTopLeft, "Helvetica", 20,
                                           1, 1, 1, false, 0, 0, 0, 0, true, 1, 0, 0, 4);
  };
  CCImage oneLine, wrapped, narrow, single;
  ASSERT_TRUE(stroked(&oneLine, "ab cd ef", 0));
  ASSERT_TRUE(stroked(&wrapped, "ab cd ef", oneLine.getWidth() - 4));
  EXPECT_EQ(oneLine.getWidth() - 4, wrapped.getWidth());
  EXPECT_GT(wrapped.getHeight(), oneLine.getHeight());
  EXPECT_LT(litBox(wrapped).maxX, wrapped.getWidth());
  ASSERT_TRUE(stroked(&single, "a", 0));
  ASSERT_TRUE(stroked(&narrow, "abcdef", 6));  // narrower than 2 x 4
  EXPECT_EQ(6, narrow.getWidth());
  EXPECT_GE(narrow.getHeight(), 6 * (single.getHeight() - 8));
}

// A shadow that falls outside a fixed box is cut at the box.
TEST(TextRenderer, AShadowInsideAFixedBoxIsClipped) {
  CCImage boxed;
  ASSERT_TRUE(boxed.initWithStringShadowStroke("Hi", 60, 40, CCImage::kAlignCenter, "Helvetica",
                                               30, 1, 1, 1, true, 40, -40, 0.5f, 2));
  EXPECT_EQ(60, boxed.getWidth());
  EXPECT_EQ(40, boxed.getHeight());
  EXPECT_GT(litBox(boxed).lit, 20);
}

// Tabs draw as spaces and carriage returns draw nothing: Windows line ends
// give the same image as plain ones.
TEST(TextRenderer, TabsAndCarriageReturns) {
  Rendered crlf, lf, tab, space;
  render(&crlf, "ab\r\ncd");
  render(&lf, "ab\ncd");
  render(&tab, "a\tb");
  render(&space, "a b");
  ASSERT_TRUE(crlf.ok && lf.ok && tab.ok && space.ok);
  ASSERT_EQ(lf.img.getDataSize(), crlf.img.getDataSize());
  EXPECT_EQ(0, memcmp(lf.img.getData(), crlf.img.getData(), lf.img.getDataSize()));
  ASSERT_EQ(space.img.getDataSize(), tab.img.getDataSize());
  EXPECT_EQ(0, memcmp(space.img.getData(), tab.img.getData(), space.img.getDataSize()));
}

TEST(TextRenderer, ShadowIsAnOffsetTranslucentDarkCopy) {
  CCImage plain, shadowed;
  ASSERT_TRUE(plain.initWithStringShadowStroke("I", 0, 0, CCImage::kAlignCenter, "Helvetica", 30));
  ASSERT_TRUE(shadowed.initWithStringShadowStroke("I", 0, 0, CCImage::kAlignCenter, "Helvetica", 30,
                                                  1, 1, 1, true, 6, -6, 0.5f, 0));
  EXPECT_EQ(plain.getWidth() + 6, shadowed.getWidth());
  EXPECT_EQ(plain.getHeight() + 6, shadowed.getHeight());
  // Right of and below the letter: dark pixels at half opacity.
  int dark = 0;
  const unsigned char* px = shadowed.getData();
  for (size_t i = 0; i < shadowed.getDataSize(); i += 4) {
    if (px[i + 3] >= 120 && px[i + 3] <= 135 && px[i] == 0) {
      ++dark;
    }
  }
  EXPECT_GT(dark, 20);
  const Box b = litBox(shadowed, 100);
  const Box s = litBox(plain, 100);
  EXPECT_EQ(s.minY, b.minY);  // the letter itself stays at the top left
}

TEST(TextRenderer, UnknownFontFallsBackToTheDefaultFont) {
  Rendered known, unknown;
  render(&known, "Hello", 0, 0, CCImage::kAlignCenter, "Helvetica");
  render(&unknown, "Hello", 0, 0, CCImage::kAlignCenter, "No Such Font Anywhere");
  ASSERT_TRUE(unknown.ok);
  EXPECT_GT(litBox(unknown.img).lit, 50);
  EXPECT_EQ(known.img.getWidth(), unknown.img.getWidth());
}

TEST(TextRenderer, ChineseTextShowsRealGlyphs) {
  if (!someFontCovers(0x4F60)) {
    GTEST_SKIP() << "no installed font has Chinese characters";
  }
  Rendered a, b;
  render(&a, "你");
  render(&b, "好");
  ASSERT_TRUE(a.ok && b.ok);
  // Full-width glyphs, and two different characters draw differently (the
  // missing-glyph box would draw both the same).
  EXPECT_GE(a.img.getWidth(), 18);
  ASSERT_EQ(a.img.getDataSize(), b.img.getDataSize());
  EXPECT_NE(0, memcmp(a.img.getData(), b.img.getData(), a.img.getDataSize()));
  EXPECT_GT(litBox(a.img).lit, 40);
}

TEST(TextRenderer, ChineseTextWrapsBetweenCharacters) {
  if (!someFontCovers(0x4F60)) {
    GTEST_SKIP() << "no installed font has Chinese characters";
  }
  Rendered r;
  render(&r, "你好你好你好你好", 50, 0, CCImage::kAlignTopLeft);
  ASSERT_TRUE(r.ok);
  Rendered one;
  render(&one, "你");
  EXPECT_GE(r.img.getHeight(), 3 * one.img.getHeight());
}

TEST(TextRenderer, TtfNameIsAFileUnderTheResourceRoot) {
  const std::string dir = label_test::scratchDir();
  const std::string cmd =
      "cp /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf '" + dir + "fixed.ttf'";
  ASSERT_EQ(0, std::system(cmd.c_str()));
  CCFileUtilsLinux::setResourceRoot(dir);
  CCFileUtils::sharedFileUtils()->purgeCachedEntries();
  Rendered narrow, wide, sansNarrow, sansWide;
  render(&narrow, "iiii", 0, 0, CCImage::kAlignCenter, "fixed.ttf");
  render(&wide, "MMMM", 0, 0, CCImage::kAlignCenter, "fixed.ttf");
  render(&sansNarrow, "iiii", 0, 0, CCImage::kAlignCenter, "Arial");
  render(&sansWide, "MMMM", 0, 0, CCImage::kAlignCenter, "Arial");
  CCFileUtilsLinux::setResourceRoot("");
  ASSERT_TRUE(narrow.ok && wide.ok && sansNarrow.ok && sansWide.ok);
  // A monospaced file: every letter takes the same room.
  EXPECT_EQ(narrow.img.getWidth(), wide.img.getWidth());
  EXPECT_LT(sansNarrow.img.getWidth(), sansWide.img.getWidth());
}

TEST(TextRenderer, UndrawableInputsFail) {
  CCImage img;
  EXPECT_FALSE(img.initWithString("", 0, 0, CCImage::kAlignCenter, "Helvetica", 20));
  EXPECT_FALSE(img.initWithString(nullptr, 0, 0, CCImage::kAlignCenter, "Helvetica", 20));
  EXPECT_FALSE(img.initWithString("x", 0, 0, CCImage::kAlignCenter, "Helvetica", 0));
  EXPECT_FALSE(img.initWithString("x", 0, 0, CCImage::kAlignCenter, "Helvetica", -5));
  EXPECT_FALSE(img.initWithString("x", 100000, 0, CCImage::kAlignCenter, "Helvetica", 20));
  EXPECT_EQ(nullptr, img.getData());
  // Malformed UTF-8 still draws (as replacement characters).
  EXPECT_TRUE(img.initWithString("a\xff\xc3", 0, 0, CCImage::kAlignCenter, "Helvetica", 20));
}

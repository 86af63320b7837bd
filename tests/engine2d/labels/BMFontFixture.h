#pragma once
// A tiny bitmap font written for each test: a 256 x 16 sheet of solid
// 10 x 16 rectangles, one colour per glyph, and its ".fnt" description.
// Glyphs: line height 20, y offset 2, x advance 10; "W" is 14 wide; the
// kerning pair A, V is -2.

#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "testkit/Pixels.h"

namespace label_test {

inline const char* kFontChars() { return "ABVWabcdehlorwx "; }

// The colour of glyph k of kFontChars().
inline testkit::RGBA glyphColour(int k) {
  return {static_cast<uint8_t>(k * 15), static_cast<uint8_t>(255 - k * 15), 128, 255};
}

inline void writeFile(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// Writes "<dir>font.fnt" and "<dir>sheet.png"; returns the .fnt path.
inline std::string writeTestFont(const std::string& dir) {
  const std::string chars = kFontChars();
  std::vector<uint8_t> px(256 * 16 * 4, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int k = x / 10;
      if (k < static_cast<int>(chars.size())) {
        const testkit::RGBA c = glyphColour(k);
        uint8_t* p = &px[(y * 256 + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
      }
    }
  }
  EXPECT_TRUE(testkit::writePng(dir + "sheet.png", 256, 16, px));
  std::string fnt =
      "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 "
      "aa=1 padding=1,2,3,4 spacing=1,1\n"
      "common lineHeight=20 base=16 scaleW=256 scaleH=16 pages=1 packed=0\n"
      "page id=0 file=\"sheet.png\"\n"
      "chars count=" +
      std::to_string(chars.size()) + "\n";
  for (size_t k = 0; k < chars.size(); ++k) {
    const int width = chars[k] == 'W' ? 14 : 10;
    fnt += "char id=" + std::to_string(static_cast<int>(chars[k])) +
           "   x=" + std::to_string(k * 10) + "     y=0     width=" + std::to_string(width) +
           "    height=16    xoffset=0     yoffset=2     xadvance=10    page=0  chnl=0\n";
  }
  fnt += "kernings count=1\nkerning first=65  second=86  amount=-2\n";
  writeFile(dir + "font.fnt", fnt);
  return dir + "font.fnt";
}

}  // namespace label_test

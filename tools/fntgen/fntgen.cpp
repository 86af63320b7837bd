// fntgen: draws the glyphs of a font with FreeType into one sheet (PNG,
// white glyphs with straight alpha) and writes the bitmap-font description
// the bitmap-font label reads.
//
//   fntgen --font DejaVuSans-Bold.ttf --size 32 --chars "0123456789"
//          -o Resources/fonts/score
//
// writes score.fnt and score.png. Characters are given as UTF-8; glyphs are
// packed left to right in rows of a sheet 256 pixels wide (the height is the
// next power of two that holds them), one pixel apart. Kerning pairs the
// font defines among the characters are written too.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One rendered character: its bitmap size, its bearings (left from the pen position, top up from
// the baseline), its advance in whole pixels, its place (x, y) in the sheet once packed, and its
// coverage bytes row by row with exactly width bytes per row.
struct Glyph {
  unsigned int code = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  int x = 0;
  int y = 0;
  std::vector<unsigned char> alpha;
};

// The lead byte alone decides the length: below 0x80 one byte, 110xxxxx one continuation byte,
// 1110xxxx two, and any other byte three. Continuation bytes are not checked, and a sequence cut
// off by the end keeps the bits read so far. Example: "é" is C3 A9, so extra is 1, cp = 0xC3 &
// 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
std::vector<unsigned int> decodeUtf8(const std::string& s) {
  std::vector<unsigned int> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    unsigned int cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    out.push_back(cp);
  }
  return out;
}

bool writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp to this point, so it is set before any write call. The branch
  // frees both structs and closes the file, so every failure returns false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // rgba must hold w*h*4 bytes; row y starts at y*w*4, with the index widened to size_t before
    // multiplying.
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

int usage() {
  fprintf(stderr, "usage: fntgen --font FILE --size PIXELS --chars UTF8 -o OUTBASE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontPath, chars, outBase;
  int size = 0;
  // Options are read in pairs, and the last value of a repeated option wins. A trailing option
  // with no value is never read, so it is ignored. Any unknown option ends with the usage status
  // 2.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--font") {
      fontPath = argv[i + 1];
    } else if (opt == "--size") {
      size = atoi(argv[i + 1]);
    } else if (opt == "--chars") {
      chars = argv[i + 1];
    } else if (opt == "-o") {
      outBase = argv[i + 1];
    } else {
      return usage();
    }
  }
  // atoi gives 0 for text that is not a number, which the size check here rejects along with
  // anything above 512.
  if (fontPath.empty() || chars.empty() || outBase.empty() || size <= 0 || size > 512) {
    return usage();
  }
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
    fprintf(stderr, "fntgen: cannot open %s\n", fontPath.c_str());
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  // The metrics are 26.6 fixed point, and +63 then >>6 rounds up to whole pixels. Example: an
  // ascender of 1300 (20.3 px) becomes (1300+63)>>6 = 21.
  const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);

  std::vector<Glyph> glyphs;
  // A repeated character is skipped, and a character the font cannot load or render is dropped
  // without a message. The sheet can therefore hold fewer glyphs than characters were given.
  for (unsigned int code : decodeUtf8(chars)) {
    bool seen = false;
    for (const Glyph& g : glyphs) {
      seen = seen || g.code == code;
    }
    if (seen || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
      continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    Glyph g;
    g.code = code;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    // Adding 32 before shifting rounds to the nearest pixel: 1250 (19.53 px) becomes 1282>>6 = 20.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    for (int y = 0; y < g.height; ++y) {
      // The bitmap pitch can be larger than its width, so only width bytes are copied from each
      // row.
      const unsigned char* row = slot->bitmap.buffer + static_cast<long>(y) * slot->bitmap.pitch;
      g.alpha.insert(g.alpha.end(), row, row + g.width);
    }
    glyphs.push_back(std::move(g));
  }

  // Shelf packing into rows of a 256-pixel-wide sheet.
  const int sheetWidth = 256;
  // Packing starts at (1,1), leaving an empty border. A row breaks when x + width + 1 exceeds 256.
  // Example: glyphs 20 wide sit at x = 1, 22, 43, …; 12 fit in a row, and the 13th would reach
  // 253+21 = 274, so it moves down.
  int x = 1, y = 1, rowHeight = 0;
  for (Glyph& g : glyphs) {
    if (x + g.width + 1 > sheetWidth) {
      x = 1;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    g.x = x;
    g.y = y;
    x += g.width + 1;
    rowHeight = std::max(rowHeight, g.height);
  }
  int sheetHeight = 1;
  // The sheet height is the smallest power of two that covers the last row plus one border pixel.
  // Example: the last row at y=45, 30 tall, needs 76, so the height is 128.
  while (sheetHeight < y + rowHeight + 1) {
    sheetHeight *= 2;
  }
  // The sheet starts zeroed, so every pixel outside a glyph is fully transparent.
  std::vector<unsigned char> rgba(static_cast<size_t>(sheetWidth) * sheetHeight * 4, 0);
  for (const Glyph& g : glyphs) {
    for (int gy = 0; gy < g.height; ++gy) {
      for (int gx = 0; gx < g.width; ++gx) {
        unsigned char* p = &rgba[(static_cast<size_t>(g.y + gy) * sheetWidth + g.x + gx) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = g.alpha[static_cast<size_t>(gy) * g.width + gx];
      }
    }
  }
  // The .fnt names the PNG by its last path component only, since both files are written side by
  // side. With no '/' in outBase, npos+1 is 0, so the whole name is kept.
  const std::string pngName = outBase.substr(outBase.find_last_of('/') + 1) + ".png";
  if (!writePng(outBase + ".png", sheetWidth, sheetHeight, rgba)) {
    fprintf(stderr, "fntgen: cannot write %s.png\n", outBase.c_str());
    return 1;
  }

  FILE* f = fopen((outBase + ".fnt").c_str(), "w");
  if (f == nullptr) {
    fprintf(stderr, "fntgen: cannot write %s.fnt\n", outBase.c_str());
    return 1;
  }
  fprintf(f,
          "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
          "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n",
          face->family_name ? face->family_name : "font", size);
  fprintf(f, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
          ascender, sheetWidth, sheetHeight);
  fprintf(f, "page id=0 file=\"%s\"\n", pngName.c_str());
  fprintf(f, "chars count=%zu\n", glyphs.size());
  for (const Glyph& g : glyphs) {
    fprintf(f,
            "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 "
            "chnl=0\n",
            g.code, g.x, g.y, g.width, g.height, g.left, ascender - g.top, g.advance);
  }
  // Pairs are collected first because the count line must come before them. Every ordered pair is
  // tried, including a glyph with itself, and a pair is kept only if its amount in whole pixels is
  // not 0.
  std::vector<std::string> kernings;
  if (FT_HAS_KERNING(face)) {
    for (const Glyph& a : glyphs) {
      for (const Glyph& b : glyphs) {
        FT_Vector k;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                           FT_KERNING_DEFAULT, &k) == 0 &&
            (k.x >> 6) != 0) {
          kernings.push_back("kerning first=" + std::to_string(a.code) + " second=" +
                             std::to_string(b.code) + " amount=" + std::to_string(k.x >> 6));
        }
      }
    }
  }
  fprintf(f, "kernings count=%zu\n", kernings.size());
  for (const std::string& k : kernings) {
    fprintf(f, "%s\n", k.c_str());
  }
  fclose(f);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}

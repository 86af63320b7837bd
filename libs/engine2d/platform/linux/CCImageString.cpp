// The text renderer: draws a UTF-8 string into an RGBA bitmap with FreeType.
//
// Fonts: a name ending in ".ttf", ".otf" or ".ttc" is a file under the
// resource root; "Helvetica" and "Arial" (and every name the machine lacks)
// resolve through fontconfig, which gives DejaVu Sans. Characters the chosen
// font has no glyph for come from the installed font fontconfig finds that
// covers them (WenQuanYi Micro Hei first where it is installed), so Chinese,
// Japanese and Korean text shows real glyphs; a character no font covers is
// logged once for its block of 128 code points.
//
// Threads: the faces and the glyph cache are shared by every rendering; one
// lock serialises the renderings, so a text may also be drawn off the main
// thread (an image loader's thread, say).
//
// Layout: "\n" starts a new line; with a box width, lines wrap at spaces, and
// Chinese, Japanese and Korean text may wrap between any two characters; a
// word wider than the box breaks where it no longer fits. The stroke is drawn
// with FreeType's stroker around each glyph, under the fill; the shadow is an
// offset, box-blurred copy of the text under both.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"

NS_CC_BEGIN

namespace {

// Largest bitmap side the renderer makes; larger texts fail to draw.
constexpr int kMaxSide = 8192;

// A rendered glyph: coverage bytes of width x height, placed at (left, -top)
// from the pen; the advance in whole pixels.
struct CachedGlyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<unsigned char> alpha;
};

constexpr size_t kMaxCachedGlyphs = 4096;
// Large sizes make large glyph images: the cache is emptied when its images
// would pass this many bytes, too.
constexpr size_t kMaxCachedGlyphBytes = 16u << 20;

struct FontLibrary {
  FT_Library library = nullptr;
  bool fontconfigReady = false;
  // Loaded faces by file path (null when the file did not load).
  std::map<std::string, FT_Face> faces;
  // Resolved file path by font name.
  std::map<std::string, std::string> paths;
  // The fallback font file for each block of 128 code points ("" for none).
  std::map<unsigned int, std::string> fallbackPaths;
  // The pixel size each face is set to now.
  std::map<FT_Face, int> sizes;
  // Rendered glyph images by (face, glyph, pixel size, stroke radius in
  // 1/64 pixel); emptied when it grows large.
  std::map<std::tuple<FT_Face, FT_UInt, int, long>, struct CachedGlyph> glyphs;
  size_t glyphBytes = 0;
  // Serialises renderings (see the top of this file).
  std::mutex lock;

  FontLibrary() {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
    }
    fontconfigReady = FcInit() == FcTrue;
  }
  ~FontLibrary() {
    for (auto& entry : faces) {
      if (entry.second != nullptr) {
        FT_Done_Face(entry.second);
      }
    }
    if (library != nullptr) {
      FT_Done_FreeType(library);
    }
  }
};

FontLibrary& fonts() {
  static FontLibrary lib;
  return lib;
}

bool endsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = strlen(suffix);
  if (s.size() < n) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) {
      return false;
    }
  }
  return true;
}

// The file fontconfig picks for a family name ("" when it picks none).
std::string matchFamily(const std::string& family) {
  FontLibrary& lib = fonts();
  if (!lib.fontconfigReady) {
    return "";
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

std::string resolveFontPath(const char* fontName) {
  FontLibrary& lib = fonts();
  std::string name = fontName != nullptr ? fontName : "";
  auto cached = lib.paths.find(name);
  if (cached != lib.paths.end()) {
    return cached->second;
  }
  std::string path;
  std::string family = name;
  if (endsWithNoCase(name, ".ttf") || endsWithNoCase(name, ".otf") ||
      endsWithNoCase(name, ".ttc")) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string full = files->fullPathForFilename(name.c_str());
    if (files->isFileExist(full)) {
      path = full;
    }
    // A missing file falls back to the family its name suggests.
    const size_t slash = name.find_last_of('/');
    family = name.substr(slash == std::string::npos ? 0 : slash + 1);
    family = family.substr(0, family.size() - 4);
  }
  if (path.empty()) {
    if (family == "Helvetica" || family == "Arial" || family.empty()) {
      family = "DejaVu Sans";
    }
    path = matchFamily(family);
  }
  lib.paths[name] = path;
  return path;
}

FT_Face loadFace(const std::string& path) {
  FontLibrary& lib = fonts();
  if (path.empty() || lib.library == nullptr) {
    return nullptr;
  }
  auto found = lib.faces.find(path);
  if (found != lib.faces.end()) {
    return found->second;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(lib.library, path.c_str(), 0, &face) != 0) {
    face = nullptr;
  } else if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  lib.faces[path] = face;
  return face;
}

// The file of the first installed font, in fontconfig's order for the
// preferred CJK family, that has a glyph for `code` ("" when none has).
std::string matchCoverage(unsigned int code) {
  FontLibrary& lib = fonts();
  if (!lib.fontconfigReady) {
    return "";
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  std::string path;
  for (int i = 0; sorted != nullptr && i < sorted->nfont && path.empty(); ++i) {
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, code) &&
        FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
        file != nullptr) {
      path = reinterpret_cast<const char*>(file);
    }
  }
  if (sorted != nullptr) {
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return path;
}

// A face for a character the text's font lacks: found by coverage once per
// block of 128 code points, or null.
FT_Face fallbackFace(unsigned int code) {
  FontLibrary& lib = fonts();
  const unsigned int block = code >> 7;
  auto found = lib.fallbackPaths.find(block);
  if (found == lib.fallbackPaths.end()) {
    const std::string path = matchCoverage(code);
    if (path.empty()) {
      CCLog("CCImage: no installed font has U+%04X (nor its neighbours); it shows as a box",
            code);
    }
    found = lib.fallbackPaths.emplace(block, path).first;
  }
  return found->second.empty() ? nullptr : loadFace(found->second);
}

// Code points of a UTF-8 text; a malformed sequence gives U+FFFD.
std::vector<unsigned int> decodeUtf8(const char* text) {
  std::vector<unsigned int> out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    unsigned int c = *p;
    int extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (*p & 0x3F);
      ++p;
    }
    out.push_back(ok ? c : 0xFFFD);
  }
  return out;
}

bool isCJK(unsigned int c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

struct Glyph {
  unsigned int code = 0;
  FT_Face face = nullptr;
  FT_UInt index = 0;
  int advance = 0;  // pixels
};

struct Line {
  std::vector<Glyph> glyphs;
  int width = 0;
};

int kerning(const Glyph& prev, const Glyph& next) {
  if (prev.face == nullptr || prev.face != next.face || !FT_HAS_KERNING(prev.face)) {
    return 0;
  }
  FT_Vector k;
  if (FT_Get_Kerning(prev.face, prev.index, next.index, FT_KERNING_DEFAULT, &k) != 0) {
    return 0;
  }
  return static_cast<int>(k.x >> 6);
}

int measure(const std::vector<Glyph>& glyphs) {
  int w = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0) {
      w += kerning(glyphs[i - 1], glyphs[i]);
    }
    w += glyphs[i].advance;
  }
  return w;
}

void trimSpaces(std::vector<Glyph>* glyphs, bool front) {
  if (front) {
    size_t n = 0;
    while (n < glyphs->size() && (*glyphs)[n].code == ' ') {
      ++n;
    }
    glyphs->erase(glyphs->begin(), glyphs->begin() + static_cast<long>(n));
  } else {
    while (!glyphs->empty() && glyphs->back().code == ' ') {
      glyphs->pop_back();
    }
  }
}

// Breaks the paragraphs into lines no wider than maxWidth (0: no limit).
std::vector<Line> layoutLines(const std::vector<Glyph>& all, int maxWidth) {
  std::vector<Line> lines;
  std::vector<Glyph> line;
  // Index in `line` after which the line may break (-1: nowhere).
  long lastBreak = -1;
  int lineWidth = 0;
  auto finish = [&](std::vector<Glyph> glyphs) {
    Line l;
    l.glyphs = std::move(glyphs);
    l.width = measure(l.glyphs);
    lines.push_back(std::move(l));
  };
  for (const Glyph& g : all) {
    if (g.code == '\n') {
      finish(line);
      line.clear();
      lineWidth = 0;
      lastBreak = -1;
      continue;
    }
    if (maxWidth > 0 && g.code != ' ' && !line.empty() &&
        lineWidth + kerning(line.back(), g) + g.advance > maxWidth) {
      std::vector<Glyph> rest;
      if (lastBreak >= 0) {
        rest.assign(line.begin() + lastBreak + 1, line.end());
        line.resize(static_cast<size_t>(lastBreak + 1));
      }
      trimSpaces(&line, false);
      if (!line.empty()) {
        finish(line);
      }
      trimSpaces(&rest, true);
      line = std::move(rest);
      lineWidth = measure(line);
      lastBreak = -1;
      // A remainder that no longer fits with the new glyph breaks too.
      if (!line.empty() && lineWidth + kerning(line.back(), g) + g.advance > maxWidth) {
        finish(line);
        line.clear();
        lineWidth = 0;
      }
    }
    if (isCJK(g.code) && !line.empty()) {
      lastBreak = static_cast<long>(line.size()) - 1;
    }
    lineWidth += (line.empty() ? 0 : kerning(line.back(), g)) + g.advance;
    line.push_back(g);
    if (g.code == ' ' || isCJK(g.code)) {
      lastBreak = static_cast<long>(line.size()) - 1;
    }
  }
  finish(line);
  return lines;
}

// A coverage plane (0..255) of the whole bitmap.
struct Plane {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> px;
  Plane(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
  void blend(const CachedGlyph& g, int penX, int baseline) {
    const int left = penX + g.left;
    const int top = baseline - g.top;
    for (int row = 0; row < g.height; ++row) {
      const int y = top + row;
      if (y < 0 || y >= h) {
        continue;
      }
      const unsigned char* src = &g.alpha[static_cast<size_t>(row) * g.width];
      unsigned char* dst = &px[static_cast<size_t>(y) * w];
      for (int col = 0; col < g.width; ++col) {
        const int x = left + col;
        if (x >= 0 && x < w) {
          dst[x] = std::max(dst[x], src[col]);
        }
      }
    }
  }
};

void setPixelSize(FT_Face face, int size) {
  int& current = fonts().sizes[face];
  if (current != size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    current = size;
  }
}

// The image of one glyph at a pixel size, with the stroker's border when a
// stroker and radius (1/64 pixel) are given; rendered on first use.
const CachedGlyph& glyphImage(FT_Face face, FT_UInt index, int size, FT_Stroker stroker,
                              long radius) {
  FontLibrary& lib = fonts();
  const auto key = std::make_tuple(face, index, size, stroker != nullptr ? radius : 0L);
  auto found = lib.glyphs.find(key);
  if (found != lib.glyphs.end()) {
    return found->second;
  }
  if (lib.glyphs.size() >= kMaxCachedGlyphs || lib.glyphBytes >= kMaxCachedGlyphBytes) {
    lib.glyphs.clear();
    lib.glyphBytes = 0;
  }
  CachedGlyph& out = lib.glyphs[key];
  setPixelSize(face, size);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
    return out;
  }
  out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  FT_Glyph glyph = nullptr;
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
    return out;
  }
  if (stroker != nullptr && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
  }
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
    FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    out.left = bg->left;
    out.top = bg->top;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    lib.glyphBytes += out.alpha.size();
    for (int row = 0; row < out.height; ++row) {
      const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
      std::copy(src, src + out.width, out.alpha.begin() + static_cast<long>(row) * out.width);
    }
  }
  FT_Done_Glyph(glyph);
  return out;
}

// Draws one glyph's image (optionally its stroke border) into the plane, with
// the pen's origin at (penX, baseline).
void drawGlyph(const Glyph& g, int size, FT_Stroker stroker, long radius, Plane* plane, int penX,
               int baseline) {
  if (g.face == nullptr) {
    return;
  }
  plane->blend(glyphImage(g.face, g.index, size, stroker, radius), penX, baseline);
}

// A box blur of the given radius, horizontal then vertical.
void boxBlur(Plane* plane, int radius) {
  if (radius <= 0) {
    return;
  }
  std::vector<unsigned char> tmp(plane->px.size());
  const int w = plane->w;
  const int h = plane->h;
  const int span = 2 * radius + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        const int xx = x + k;
        if (xx >= 0 && xx < w) {
          sum += plane->px[static_cast<size_t>(y) * w + xx];
        }
      }
      tmp[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(sum / span);
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int k = -radius; k <= radius; ++k) {
        const int yy = y + k;
        if (yy >= 0 && yy < h) {
          sum += tmp[static_cast<size_t>(yy) * w + x];
        }
      }
      plane->px[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(sum / span);
    }
  }
}

unsigned char toByte(float v) {
  v = std::min(1.0f, std::max(0.0f, v));
  return static_cast<unsigned char>(std::lround(v * 255.0f));
}

}  // namespace

bool CCImage::initWithString(const char* pText, int nWidth, int nHeight, ETextAlign eAlignMask,
                             const char* pFontName, int nSize) {
  return initWithStringShadowStroke(pText, nWidth, nHeight, eAlignMask, pFontName, nSize);
}

bool CCImage::initWithStringShadowStroke(const char* pText, int nWidth, int nHeight,
                                         ETextAlign eAlignMask, const char* pFontName, int nSize,
                                         float textTintR, float textTintG, float textTintB,
                                         bool shadow, float shadowOffsetX, float shadowOffsetY,
                                         float shadowOpacity, float shadowBlur, bool stroke,
                                         float strokeR, float strokeG, float strokeB,
                                         float strokeSize) {
  if (pText == nullptr || *pText == 0 || nSize <= 0 || nSize > kMaxSide || nWidth < 0 ||
      nHeight < 0 || nWidth > kMaxSide || nHeight > kMaxSide) {
    return false;
  }
  std::lock_guard<std::mutex> hold(fonts().lock);
  FT_Face primary = loadFace(resolveFontPath(pFontName));
  if (primary == nullptr) {
    primary = loadFace(resolveFontPath("Helvetica"));
  }
  if (primary == nullptr) {
    return false;
  }
  setPixelSize(primary, nSize);

  // Glyphs with their advances, each from the first font that has it.
  std::vector<Glyph> glyphs;
  for (unsigned int code : decodeUtf8(pText)) {
    // A carriage return (of Windows line ends) draws nothing; a tab is a
    // space. Neither has a glyph, and each would show as a box.
    if (code == '\r') {
      continue;
    }
    if (code == '\t') {
      code = ' ';
    }
    Glyph g;
    g.code = code;
    if (code == '\n') {
      glyphs.push_back(g);
      continue;
    }
    g.face = primary;
    g.index = FT_Get_Char_Index(primary, code);
    if (g.index == 0 && code >= 0x80) {
      FT_Face fallback = fallbackFace(code);
      const FT_UInt other = fallback != nullptr ? FT_Get_Char_Index(fallback, code) : 0;
      if (other != 0) {
        g.face = fallback;
        g.index = other;
      }
    }
    g.advance = glyphImage(g.face, g.index, nSize, nullptr, 0).advance;
    glyphs.push_back(g);
  }

  const int pad = stroke && strokeSize > 0 ? static_cast<int>(std::ceil(strokeSize)) : 0;
  // A box narrower than the stroke on both sides still wraps: as narrowly as
  // it can, one character a line.
  const std::vector<Line> lines =
      layoutLines(glyphs, nWidth > 0 ? std::max(1, nWidth - 2 * pad) : 0);
  setPixelSize(primary, nSize);
  const FT_Size_Metrics& metrics = primary->size->metrics;
  const int ascender = static_cast<int>((metrics.ascender + 63) >> 6);
  const int lineHeight = std::max(1, static_cast<int>((metrics.height + 63) >> 6));
  int textWidth = 0;
  for (const Line& l : lines) {
    textWidth = std::max(textWidth, l.width);
  }
  const int blockW = textWidth + 2 * pad;
  const int blockH = lineHeight * static_cast<int>(lines.size()) + 2 * pad;

  // The shadow's offset in bitmap rows runs downwards; a positive y offset
  // moves the shadow up.
  const int sdx = shadow ? static_cast<int>(std::lround(shadowOffsetX)) : 0;
  const int sdy = shadow ? -static_cast<int>(std::lround(shadowOffsetY)) : 0;
  const int blur = shadow ? std::max(0, static_cast<int>(std::ceil(shadowBlur))) : 0;
  const int extraL = shadow ? std::max(0, -sdx) + blur : 0;
  const int extraT = shadow ? std::max(0, -sdy) + blur : 0;
  const int extraW = shadow ? std::abs(sdx) + 2 * blur : 0;
  const int extraH = shadow ? std::abs(sdy) + 2 * blur : 0;

  const int width = nWidth > 0 ? nWidth : blockW + extraW;
  const int height = nHeight > 0 ? nHeight : blockH + extraH;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return false;
  }

  // Where the text block starts inside the bitmap.
  const int innerW = nWidth > 0 ? width : width - extraW;
  const int innerH = nHeight > 0 ? height : height - extraH;
  const int originX = nWidth > 0 ? 0 : extraL;
  const int originY = nHeight > 0 ? 0 : extraT;
  const int vertical = (eAlignMask >> 4) & 0xF;
  const int horizontal = eAlignMask & 0xF;
  int blockTop = originY;
  if (vertical == 2) {
    blockTop = originY + innerH - blockH;
  } else if (vertical == 3) {
    blockTop = originY + (innerH - blockH) / 2;
  }

  Plane fill(width, height);
  Plane border(pad > 0 ? width : 0, pad > 0 ? height : 0);
  const long radius = static_cast<long>(strokeSize * 64.0f);
  FT_Stroker stroker = nullptr;
  if (pad > 0 && FT_Stroker_New(fonts().library, &stroker) == 0) {
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(strokeSize * 64.0f), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
  }
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    int penX = originX + pad;
    if (horizontal == 2) {
      penX = originX + innerW - pad - line.width;
    } else if (horizontal == 3) {
      penX = originX + (innerW - line.width) / 2;
    }
    const int baseline = blockTop + pad + static_cast<int>(li) * lineHeight + ascender;
    for (size_t gi = 0; gi < line.glyphs.size(); ++gi) {
      const Glyph& g = line.glyphs[gi];
      if (gi > 0) {
        penX += kerning(line.glyphs[gi - 1], g);
      }
      drawGlyph(g, nSize, nullptr, 0, &fill, penX, baseline);
      if (stroker != nullptr) {
        drawGlyph(g, nSize, stroker, radius, &border, penX, baseline);
      }
      penX += g.advance;
    }
  }
  if (stroker != nullptr) {
    FT_Stroker_Done(stroker);
  }

  const bool hasBorder = !border.px.empty();
  Plane shade(shadow ? width : 0, shadow ? height : 0);
  if (shadow) {
    for (int y = 0; y < height; ++y) {
      const int sy = y - sdy;
      if (sy < 0 || sy >= height) {
        continue;
      }
      for (int x = 0; x < width; ++x) {
        const int sx = x - sdx;
        if (sx < 0 || sx >= width) {
          continue;
        }
        const size_t from = static_cast<size_t>(sy) * width + sx;
        shade.px[static_cast<size_t>(y) * width + x] =
            hasBorder ? std::max(fill.px[from], border.px[from]) : fill.px[from];
      }
    }
    boxBlur(&shade, blur);
  }

  // Premultiplied RGBA, top row first: shadow, then stroke, then fill, each
  // laid over what is below it.
  const float fillRGB[3] = {std::min(1.0f, std::max(0.0f, textTintR)),
                            std::min(1.0f, std::max(0.0f, textTintG)),
                            std::min(1.0f, std::max(0.0f, textTintB))};
  const float strokeRGB[3] = {std::min(1.0f, std::max(0.0f, strokeR)),
                              std::min(1.0f, std::max(0.0f, strokeG)),
                              std::min(1.0f, std::max(0.0f, strokeB))};
  const float shadowAlpha = std::min(1.0f, std::max(0.0f, shadowOpacity));
  const size_t count = static_cast<size_t>(width) * height;
  unsigned char* pixels = new (std::nothrow) unsigned char[count * 4];
  if (pixels == nullptr) {
    return false;
  }
  if (!shadow && !hasBorder) {
    // Fill only: the tint times the coverage.
    const unsigned int tint[3] = {toByte(fillRGB[0]), toByte(fillRGB[1]), toByte(fillRGB[2])};
    for (size_t i = 0; i < count; ++i) {
      const unsigned int a = fill.px[i];
      pixels[i * 4 + 0] = static_cast<unsigned char>((tint[0] * a + 127) / 255);
      pixels[i * 4 + 1] = static_cast<unsigned char>((tint[1] * a + 127) / 255);
      pixels[i * 4 + 2] = static_cast<unsigned char>((tint[2] * a + 127) / 255);
      pixels[i * 4 + 3] = static_cast<unsigned char>(a);
    }
  }
  for (size_t i = 0; (shadow || hasBorder) && i < count; ++i) {
    float r = 0, g = 0, b = 0, a = 0;
    if (shadow) {
      a = shade.px[i] / 255.0f * shadowAlpha;
    }
    const float sa = hasBorder ? border.px[i] / 255.0f : 0.0f;
    if (sa > 0) {
      r = strokeRGB[0] * sa + r * (1 - sa);
      g = strokeRGB[1] * sa + g * (1 - sa);
      b = strokeRGB[2] * sa + b * (1 - sa);
      a = sa + a * (1 - sa);
    }
    const float fa = fill.px[i] / 255.0f;
    if (fa > 0) {
      r = fillRGB[0] * fa + r * (1 - fa);
      g = fillRGB[1] * fa + g * (1 - fa);
      b = fillRGB[2] * fa + b * (1 - fa);
      a = fa + a * (1 - fa);
    }
    pixels[i * 4 + 0] = toByte(r);
    pixels[i * 4 + 1] = toByte(g);
    pixels[i * 4 + 2] = toByte(b);
    pixels[i * 4 + 3] = toByte(a);
  }
  adoptPixels(pixels, static_cast<unsigned int>(width), static_cast<unsigned int>(height), true,
              true);
  return true;
}

NS_CC_END

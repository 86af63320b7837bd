/*
 * Renders each of the twelve glyphs separately with the text renderer and copies its alpha into
 * one RGBA sheet, which then becomes the image's raw data.
 */
#include "support/ccStatsDigits.h"

#include <algorithm>
#include <vector>

#include "platform/CCImage.h"

NS_CC_BEGIN

namespace {
constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 32;
constexpr int kCellWidth = 12;
}  // namespace

bool ccInitStatsDigitsImage(CCImage* image) {
  if (image == nullptr) {
    return false;
  }
  // Zero-filled, so every pixel that no glyph covers stays transparent.
  std::vector<unsigned char> sheet(static_cast<size_t>(kSheetWidth) * kSheetHeight * 4, 0);
  const char glyphs[] = "./0123456789";
  for (int cell = 0; glyphs[cell] != 0; ++cell) {
    const char text[2] = {glyphs[cell], 0};
    CCImage glyph;
    if (!glyph.initWithString(text, kCellWidth, kSheetHeight, CCImage::kAlignCenter,
                              "DejaVu Sans Mono", 20)) {
      // One failed glyph returns before the target image is touched.
      return false;
    }
    const unsigned char* src = glyph.getData();
    // Clipped to the cell so that a wide glyph cannot spill into the next cell.
    const int w = std::min<int>(glyph.getWidth(), kCellWidth);
    const int h = std::min<int>(glyph.getHeight(), kSheetHeight);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const unsigned char a = src[(static_cast<size_t>(y) * glyph.getWidth() + x) * 4 + 3];
        unsigned char* dst =
            &sheet[(static_cast<size_t>(y) * kSheetWidth + cell * kCellWidth + x) * 4];
        dst[0] = dst[1] = dst[2] = 255;
        dst[3] = a;
      }
    }
  }
  return image->initWithImageData(sheet.data(), static_cast<int>(sheet.size()),
                                  CCImage::kFmtRawData, kSheetWidth, kSheetHeight, 8);
}

NS_CC_END

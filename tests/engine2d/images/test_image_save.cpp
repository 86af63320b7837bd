// CCImage::saveToFile: PNG with and without alpha, JPEG, the choice by file
// name and the failure cases. Saved PNGs are read back with libpng's own
// simplified reader as well, which tells straight from premultiplied alpha.

#include <png.h>

#include <cstdio>

#include "ImageTestUtil.h"
#include "platform/CCImage.h"

using engine2d::CCImage;
using namespace images_test;

namespace {

// kFmtUnKnown leaves the format for the image class to work out, so one helper reads back the PNG
// and the JPEG files written below.
bool loadFile(CCImage* image, const std::string& path) {
  return image->initWithImageFileThreadSafe(path.c_str(), CCImage::kFmtUnKnown);
}

// libpng's simplified reader as an independent check of what was written:
// straight RGBA, 8 bits.
Bytes readPngStraight(const std::string& path, png_uint_32* w, png_uint_32* h, bool* hadAlpha) {
  // The simplified libpng API needs a zeroed png_image with its version set before begin_read; a
  // failed open returns an empty buffer, which the size checks then catch.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return {};
  }
  *hadAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // The file's own format is kept first, because setting PNG_FORMAT_RGBA asks libpng to convert
  // whatever was stored into straight 8-bit RGBA.
  image.format = PNG_FORMAT_RGBA;
  // The size follows the format just set: width x height x 4, so 64 bytes for the 4 x 4 pattern.
  Bytes out(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows; the null background and colour map are not needed
  // for an RGBA target.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    return {};
  }
  *w = image.width;
  *h = image.height;
  return out;
}

TEST(ImageSave, PngWithAlphaStoresStraightAlphaAndRoundTrips) {
  ImageHolder src;
  ASSERT_TRUE(loadFile(src.image, dataPath("pattern.png")));
  const std::string out = outputPath("roundtrip_alpha.png");
  ASSERT_TRUE(src->saveToFile(out.c_str(), false));

  png_uint_32 w = 0, h = 0;
  bool hadAlpha = false;
  Bytes stored = readPngStraight(out, &w, &h, &hadAlpha);
  EXPECT_TRUE(hadAlpha);
  EXPECT_EQ(4u, w);
  EXPECT_EQ(4u, h);
  // Dividing a premultiplied colour by alpha is exact for opaque pixels and
  // loses up to 255 / alpha for the others: (128, 0, 0, 128) comes back as
  // (255, 0, 0, 128), (50, 25, 13, 64) as about (200, 100, 50, 64).
  Bytes expected = patternBytes(kPattern);
  ASSERT_EQ(expected.size(), stored.size());
  for (size_t i = 0; i < expected.size(); i += 4) {
    const int alpha = expected[i + 3];
    // For alpha 128 the tolerance is 255 / 128 + 1 = 2, for alpha 64 it is 3 + 1 = 4; opaque and
    // clear pixels must match exactly.
    const int tolerance = (alpha == 255 || alpha == 0) ? 0 : 255 / alpha + 1;
    EXPECT_EQ(expected[i + 3], stored[i + 3]) << "pixel " << i / 4;
    for (size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(expected[i + c], stored[i + c], tolerance) << "pixel " << i / 4;
    }
  }
  // Byte 24 is the red channel of pixel 6, the half-alpha red of the pattern.
  EXPECT_EQ(255, stored[6 * 4]) << "half-alpha red is stored straight";

  ImageHolder back;
  ASSERT_TRUE(loadFile(back.image, out));
  EXPECT_TRUE(back->hasAlpha());
  // Loading the saved file gives the same pixels as the source, so the save and load conversions
  // undo each other.
  EXPECT_EQ(pixelsOf(src.image), pixelsOf(back.image));
}

TEST(ImageSave, PngToRgbDropsAlpha) {
  ImageHolder src;
  ASSERT_TRUE(loadFile(src.image, dataPath("pattern.webp")));  // straight alpha
  // The upper-case extension still selects PNG, as the signature check shows.
  const std::string out = outputPath("no_alpha.PNG");          // any case of ".png"
  ASSERT_TRUE(src->saveToFile(out.c_str(), true));
  Bytes file = readFile(out);
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(0x89, file[0]);
  EXPECT_EQ('P', file[1]);

  ImageHolder back;
  ASSERT_TRUE(loadFile(back.image, out));
  EXPECT_FALSE(back->hasAlpha());
  // 4 x 4 pixels x 3 bytes: the RGB form keeps no alpha byte.
  ASSERT_EQ(48u, back->getDataSize());
  Bytes expected;
  for (const auto& row : kPattern) {
    for (const Px& p : row) {
      expected.insert(expected.end(), {p.r, p.g, p.b});
    }
  }
  EXPECT_EQ(expected, pixelsOf(back.image));
}

TEST(ImageSave, StraightRgbaSavesUnchanged) {
  Bytes rgba = patternBytes(kPattern);
  ImageHolder src;
  // 64 bytes are 4 x 4 pixels of 4 bytes, 8 bits per channel.
  ASSERT_TRUE(src->initWithImageData(rgba.data(), 64, CCImage::kFmtRawData, 4, 4, 8));
  const std::string out = outputPath("raw.png");
  ASSERT_TRUE(src->saveToFile(out.c_str(), false));
  png_uint_32 w = 0, h = 0;
  bool hadAlpha = false;
  EXPECT_EQ(rgba, readPngStraight(out, &w, &h, &hadAlpha));
}

TEST(ImageSave, JpegKeepsRgbWithinCompressionError) {
  // A smooth 32 x 32 gradient survives lossy compression within a few steps.
  Bytes rgba;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128, 255});
    }
  }
  ImageHolder src;
  ASSERT_TRUE(src->initWithImageData(rgba.data(), static_cast<int>(rgba.size()),
                                     CCImage::kFmtRawData, 32, 32, 8));
  // Every name here that does not end in ".png", including one with no extension at all, is
  // written as JPEG.
  for (const char* name : {"copy.jpg", "copy.jpeg", "copy_without_extension", "copy.png.bak"}) {
    const std::string out = outputPath(name);
    ASSERT_TRUE(src->saveToFile(out.c_str(), false)) << name;
    Bytes file = readFile(out);
    ASSERT_GE(file.size(), 2u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(0xFF, file[0]) << name << " is not JPEG";
    EXPECT_EQ(0xD8, file[1]) << name << " is not JPEG";

    ImageHolder back;
    ASSERT_TRUE(loadFile(back.image, out));
    EXPECT_FALSE(back->hasAlpha());
    EXPECT_EQ(32, back->getWidth());
    EXPECT_EQ(32, back->getHeight());
    ASSERT_EQ(32u * 32u * 3u, back->getDataSize());
    const uint8_t* d = back->getData();
    for (size_t i = 0; i < 32 * 32; ++i) {
      for (size_t c = 0; c < 3; ++c) {
        ASSERT_NEAR(rgba[i * 4 + c], d[i * 3 + c], 8) << name << " pixel " << i;
      }
    }
  }
}

TEST(ImageSave, JpegOfAnRgbaImageDropsAlpha) {
  Bytes rgba;
  for (int i = 0; i < 64; ++i) {
    // Alpha 7 is close to clear; getting pure blue back shows that dropping alpha for JPEG keeps
    // the stored colour instead of scaling it by 7 / 255.
    rgba.insert(rgba.end(), {0, 0, 255, 7});
  }
  ImageHolder src;
  ASSERT_TRUE(src->initWithImageData(rgba.data(), static_cast<int>(rgba.size()),
                                     CCImage::kFmtRawData, 8, 8, 8));
  const std::string out = outputPath("blue.jpg");
  ASSERT_TRUE(src->saveToFile(out.c_str(), false));
  ImageHolder back;
  ASSERT_TRUE(loadFile(back.image, out));
  EXPECT_FALSE(back->hasAlpha());
  const uint8_t* d = back->getData();
  EXPECT_NEAR(0, d[0], 3);
  EXPECT_NEAR(0, d[1], 3);
  EXPECT_NEAR(255, d[2], 3);
}

TEST(ImageSave, FailsWithoutPixelsOrWritableFileAndLeavesNoFile) {
  ImageHolder empty;
  const std::string out = outputPath("never.png");
  // Removing any earlier file first lets the empty read below prove that the failed save made
  // none.
  std::remove(out.c_str());
  EXPECT_FALSE(empty->saveToFile(out.c_str(), false));
  EXPECT_TRUE(readFile(out).empty());

  ImageHolder src;
  ASSERT_TRUE(loadFile(src.image, dataPath("pattern.png")));
  EXPECT_FALSE(src->saveToFile(nullptr, false));
  // Both the PNG and the JPEG paths fail when the directory cannot be written.
  EXPECT_FALSE(src->saveToFile("/nonexistent-dir/x.png", false));
  EXPECT_FALSE(src->saveToFile("/nonexistent-dir/x.jpg", false));
}

}  // namespace

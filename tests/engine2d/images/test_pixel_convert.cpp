// Conversions of 8-bit RGBA/RGB pixels into the packed texture formats.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "textures/CCPixelConvert.h"

using namespace engine2d;

namespace {

struct Fields {
  unsigned r, g, b, a;
};

// RGBA4444 keeps red in the top 4 bits and alpha in the lowest 4.
Fields unpack4444(unsigned w) { return {w >> 12u, (w >> 8u) & 15u, (w >> 4u) & 15u, w & 15u}; }
// RGB5A1 keeps 5 bits each for red, green and blue and a single alpha bit at the bottom.
Fields unpack5551(unsigned w) { return {w >> 11u, (w >> 6u) & 31u, (w >> 1u) & 31u, w & 1u}; }
// RGB565 has no alpha, so that field is always 0 and compares equal to the 0 in the expected
// values.
Fields unpack565(unsigned w) { return {w >> 11u, (w >> 5u) & 63u, w & 31u, 0}; }

void expectFields(Fields want, Fields got, const char* what) {
  EXPECT_EQ(want.r, got.r) << what << " red";
  EXPECT_EQ(want.g, got.g) << what << " green";
  EXPECT_EQ(want.b, got.b) << what << " blue";
  EXPECT_EQ(want.a, got.a) << what << " alpha";
}

TEST(PixelConvert, PacksEachFormatsFields) {
  // (255, 128, 0, 255), then the same with alpha 127, then white and clear.
  const unsigned char rgba[16] = {255, 128, 0,   255, 255, 128, 0, 127,
                                  255, 255, 255, 255, 0,   0,   0, 0};
  uint16_t out[4];

  ccConvertRGBA8888ToRGB565(rgba, 4, out);
  // Each channel keeps its top bits: 255 >> 3 = 31, 128 >> 2 = 32, 0 stays 0.
  expectFields({31, 32, 0, 0}, unpack565(out[0]), "565");
  EXPECT_EQ(0xFFFFu, out[2]);
  EXPECT_EQ(0u, out[3]);

  ccConvertRGBA8888ToRGBA4444(rgba, 4, out);
  // 128 >> 4 = 8 for green; alpha 255 gives 15 and alpha 127 gives 7.
  expectFields({15, 8, 0, 15}, unpack4444(out[0]), "4444");
  expectFields({15, 8, 0, 7}, unpack4444(out[1]), "4444 alpha 127");
  EXPECT_EQ(0xFFFFu, out[2]);
  EXPECT_EQ(0u, out[3]);

  ccConvertRGBA8888ToRGB5A1(rgba, 4, out);
  expectFields({31, 16, 0, 1}, unpack5551(out[0]), "5551");
  // The single alpha bit is the top bit of alpha, so 127 clears it and 255 sets it.
  expectFields({31, 16, 0, 0}, unpack5551(out[1]), "5551 alpha 127");
  EXPECT_EQ(0xFFFFu, out[2]);
  EXPECT_EQ(0u, out[3]);

  unsigned char a8[4];
  ccConvertRGBA8888ToA8(rgba, 4, a8);
  EXPECT_EQ((std::vector<unsigned char>{255, 127, 255, 0}), std::vector<unsigned char>(a8, a8 + 4));

  unsigned char rgb[12];
  ccConvertRGBA8888ToRGB888(rgba, 4, rgb);
  EXPECT_EQ((std::vector<unsigned char>{255, 128, 0, 255, 128, 0, 255, 255, 255, 0, 0, 0}),
            std::vector<unsigned char>(rgb, rgb + 12));

  const unsigned char rgb3[6] = {255, 128, 0, 8, 4, 8};
  ccConvertRGB888ToRGB565(rgb3, 2, out);
  expectFields({31, 32, 0, 0}, unpack565(out[0]), "565 from RGB");
  // 8 >> 3, 4 >> 2 and 8 >> 3 each give 1, showing the low bits are cut off rather than rounded.
  expectFields({1, 1, 1, 0}, unpack565(out[1]), "565 low bits");
}

TEST(PixelConvert, ZeroPixelsWritesNothing) {
  const unsigned char rgba[4] = {1, 2, 3, 4};
  uint16_t out[1] = {0xABCD};
  // With a count of 0 the output keeps its marker value untouched.
  ccConvertRGBA8888ToRGBA4444(rgba, 0, out);
  EXPECT_EQ(0xABCDu, out[0]);
}

}  // namespace

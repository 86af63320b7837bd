// The plain records handed to OpenGL: the bytes the vertex attribute
// pointers read, colour conversions and constants, enumeration values.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "ccTypes.h"

using namespace engine2d;

namespace {

// The sizes and offsets of these records are static_asserts in ccTypes.h;
// the tests here check what those cannot: the bytes the GPU reads, the
// colour conversions and the constants' values.

TEST(ValueTypes, QuadBytesAreWhatTheGpuReads) {
  // Fill a quad through its fields, then read it the way the attribute
  // pointers do: position floats at +0, colour bytes at +12, uv at +16.
  ccV3F_C4B_T2F_Quad quad;
  std::memset(&quad, 0, sizeof(quad));
  quad.bl.vertices = {1.5f, 2.5f, 3.5f};
  quad.bl.colors = ccc4(10, 20, 30, 40);
  quad.bl.texCoords = {0.25f, 0.75f};
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&quad) + 24;
  float pos[3];
  std::memcpy(pos, base, sizeof(pos));
  EXPECT_EQ(pos[0], 1.5f);
  EXPECT_EQ(pos[2], 3.5f);
  EXPECT_EQ(base[12], 10);
  EXPECT_EQ(base[15], 40);
  float uv[2];
  std::memcpy(uv, base + 16, sizeof(uv));
  EXPECT_EQ(uv[0], 0.25f);
  EXPECT_EQ(uv[1], 0.75f);
}

TEST(ValueTypes, ColourConversionsAndConstants) {
  const ccColor4F fromBytes = ccc4FFromccc4B(ccc4(255, 0, 51, 128));
  EXPECT_FLOAT_EQ(fromBytes.r, 1.0f);
  EXPECT_FLOAT_EQ(fromBytes.g, 0.0f);
  EXPECT_FLOAT_EQ(fromBytes.b, 0.2f);
  EXPECT_FLOAT_EQ(fromBytes.a, 128 / 255.0f);
  const ccColor4F opaque = ccc4FFromccc3B(ccc3(0, 255, 0));
  EXPECT_FLOAT_EQ(opaque.g, 1.0f);
  EXPECT_FLOAT_EQ(opaque.a, 1.0f);

  const struct {
    ccColor3B c;
    int r, g, b;
  } constants[] = {{ccWHITE, 255, 255, 255},
                   {ccBLACK, 0, 0, 0},
                   {ccRED, 255, 0, 0},
                   {ccORANGE, 255, 127, 0},
                   {ccGRAY, 166, 166, 166}};
  for (const auto& k : constants) {
    EXPECT_EQ(k.c.r, k.r);
    EXPECT_EQ(k.c.g, k.g);
    EXPECT_EQ(k.c.b, k.b);
  }
}

TEST(ValueTypes, AlignmentValues) {
  EXPECT_EQ(kCCTextAlignmentLeft, 0);
  EXPECT_EQ(kCCTextAlignmentCenter, 1);
  EXPECT_EQ(kCCTextAlignmentRight, 2);
  EXPECT_EQ(kCCVerticalTextAlignmentTop, 0);
  EXPECT_EQ(kCCVerticalTextAlignmentCenter, 1);
  EXPECT_EQ(kCCVerticalTextAlignmentBottom, 2);
}

}  // namespace

// The plain records handed to OpenGL: layouts the vertex attribute pointers
// rely on, colour helpers and constants, enumeration values.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "ccTypes.h"

using namespace engine2d;

namespace {

TEST(ValueTypes, VertexRecordLayouts) {
  EXPECT_EQ(sizeof(ccV3F_C4B_T2F), 24u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F, vertices), 0u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F, colors), 12u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F, texCoords), 16u);

  EXPECT_EQ(sizeof(ccV2F_C4B_T2F), 20u);
  EXPECT_EQ(offsetof(ccV2F_C4B_T2F, vertices), 0u);
  EXPECT_EQ(offsetof(ccV2F_C4B_T2F, colors), 8u);
  EXPECT_EQ(offsetof(ccV2F_C4B_T2F, texCoords), 12u);

  EXPECT_EQ(sizeof(ccV3F_C4B_T2F_Quad), 96u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, tl), 0u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, bl), 24u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, tr), 48u);
  EXPECT_EQ(offsetof(ccV3F_C4B_T2F_Quad, br), 72u);

  EXPECT_EQ(sizeof(ccQuad3), 48u);
  EXPECT_EQ(offsetof(ccQuad3, bl), 0u);
  EXPECT_EQ(offsetof(ccQuad3, tr), 36u);
}

TEST(ValueTypes, ArraysPackWithoutPadding) {
  ccColor3B colours[4] = {ccc3(1, 2, 3), ccc3(4, 5, 6), ccc3(7, 8, 9), ccc3(10, 11, 12)};
  EXPECT_EQ(sizeof(colours), 12u);
  EXPECT_EQ(reinterpret_cast<char*>(&colours[1]) - reinterpret_cast<char*>(&colours[0]), 3);
  const unsigned char* raw = reinterpret_cast<const unsigned char*>(colours);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(raw[i], i + 1);
  }
  EXPECT_EQ(sizeof(ccColor4B[3]), 12u);
  EXPECT_EQ(sizeof(ccV3F_C4B_T2F_Quad[2]), 192u);
}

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

TEST(ValueTypes, ColourHelpersAndConstants) {
  const ccColor4B c4 = ccc4(1, 2, 3, 4);
  EXPECT_EQ(c4.r, 1);
  EXPECT_EQ(c4.a, 4);
  const ccColor4F f = ccc4f(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(f.g, 0.2f);
  EXPECT_EQ(f.a, 0.4f);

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

TEST(ValueTypes, GlRecordsAndAlignments) {
  const ccBlendFunc blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  EXPECT_EQ(blend.src, static_cast<GLenum>(GL_SRC_ALPHA));
  EXPECT_EQ(blend.dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
  const ccTexParams params = {GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_REPEAT};
  const GLuint* raw = reinterpret_cast<const GLuint*>(&params);
  EXPECT_EQ(raw[0], static_cast<GLuint>(GL_LINEAR));
  EXPECT_EQ(raw[1], static_cast<GLuint>(GL_NEAREST));
  EXPECT_EQ(raw[2], static_cast<GLuint>(GL_CLAMP_TO_EDGE));
  EXPECT_EQ(raw[3], static_cast<GLuint>(GL_REPEAT));

  EXPECT_EQ(kCCTextAlignmentLeft, 0);
  EXPECT_EQ(kCCTextAlignmentCenter, 1);
  EXPECT_EQ(kCCTextAlignmentRight, 2);
  EXPECT_EQ(kCCVerticalTextAlignmentTop, 0);
  EXPECT_EQ(kCCVerticalTextAlignmentCenter, 1);
  EXPECT_EQ(kCCVerticalTextAlignmentBottom, 2);
}

}  // namespace

// CCTexture2D on a real GL context (Mesa): what each pixel format uploads,
// read back by drawing the texture into an offscreen framebuffer; sizes,
// limits, premultiplied alpha, parameters and the PVR and ETC routes.

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCConfiguration.h"
#include "TextureTestUtil.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLFixtures.h"
#include "testkit/LogSink.h"
#include "textures/CCTexture2D.h"

using namespace engine2d;
using namespace texture_test;

namespace {

// Fixture for every test in this file; TearDown puts back the process-wide default alpha pixel
// format and the PVR premultiplication flag, because tests change both and a leftover setting
// would change the formats and flags that later tests see.
class TextureTest : public testkit::GLViewFixture {
 protected:
  void TearDown() override {
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
  }
};

// Reads the unpack alignment GL currently holds; tests call it right after an init, so the value
// is the one that init's upload left behind.
GLint unpackAlignment() {
  GLint a = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &a);
  return a;
}

// Binds through the state cache rather than with glBindTexture so the cache and GL stay in
// agreement; the texture is left bound afterwards.
GLint texParameter(CCTexture2D* t, GLenum name) {
  ccGLBindTexture2D(t->getName());
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
  return v;
}

// A version 3 PVR file of RGBA8888 levels (each level's bytes given).
Bytes pvr3(unsigned int w, unsigned int h, const std::vector<Bytes>& levels) {
  // put32 writes each word low byte first, so the header is 13 words (52 bytes) with the level
  // bytes appended straight after it, since the metadata size is 0; the caller must pass levels of
  // w × h × 4 bytes, halving per level.
  Bytes f;
  auto put32 = [&f](uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  put32(0x03525650u);  // version
  put32(0);            // flags
  put32(0x61626772u);  // 'r' 'g' 'b' 'a'
  put32(0x08080808u);  // 8 bits each
  put32(0);            // colour space
  put32(0);            // channel type
  // Height comes before width in this header.
  put32(h);
  put32(w);
  put32(1);  // depth
  put32(1);  // surfaces
  put32(1);  // faces
  // The mipmap count is taken from the number of levels given, so it always matches the data
  // appended below.
  put32(static_cast<uint32_t>(levels.size()));
  put32(0);  // metadata bytes
  for (const Bytes& l : levels) f.insert(f.end(), l.begin(), l.end());
  return f;
}

}  // namespace

// --- pixel formats -------------------------------------------------------------

struct FormatCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* name;
  CCTexture2DPixelFormat defaultFormat;  // the default alpha format in force
  CCTexture2DPixelFormat textureFormat;  // what the texture gets
  std::vector<RGBA> expected;            // the four input pixels as read back
  // Passed to cellsMatch as the allowed per-channel difference between expected and read-back
  // values.
  int tolerance;
};

// Each case sets the global default, builds a 2 × 2 unpremultiplied image, uploads it, checks the
// format the texture reports, then draws it into an offscreen framebuffer and compares all four
// texels.
TEST_F(TextureTest, EachFormatConvertsUploadsAndReadsBack) {
  // (255, 128, 0) opaque and at alpha 127, pure blue, and clear green.
  const std::vector<RGBA> input = {
      {255, 128, 0, 255}, {255, 128, 0, 127}, {0, 0, 255, 255}, {0, 255, 0, 0}};
  // GL widens an n-bit field v to 8 bits as v x 255 / (2^n - 1). Luminance
  // is (77 R + 151 G + 28 B) / 256: 152 for the orange, 27 for blue, 150
  // for green.
  const std::vector<FormatCase> cases = {
      {"RGBA8888", kCCTexture2DPixelFormat_RGBA8888, kCCTexture2DPixelFormat_RGBA8888, input, 0},
      // Fields 15, 8, 0, 15 and alpha 7 for 127.
      {"RGBA4444",
       kCCTexture2DPixelFormat_RGBA4444,
       kCCTexture2DPixelFormat_RGBA4444,
       {{255, 136, 0, 255}, {255, 136, 0, 119}, {0, 0, 255, 255}, {0, 255, 0, 0}},
       0},
      // Fields 31, 16, 0 and alpha 1; alpha 127 is below the 128 threshold.
      {"RGB5A1",
       kCCTexture2DPixelFormat_RGB5A1,
       kCCTexture2DPixelFormat_RGB5A1,
       {{255, 132, 0, 255}, {255, 132, 0, 0}, {0, 0, 255, 255}, {0, 255, 0, 0}},
       1},
      // Fields 31, 32, 0; no alpha.
      {"RGB565",
       kCCTexture2DPixelFormat_RGB565,
       kCCTexture2DPixelFormat_RGB565,
       {{255, 130, 0, 255}, {255, 130, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}},
       1},
      {"RGB888",
       kCCTexture2DPixelFormat_RGB888,
       kCCTexture2DPixelFormat_RGB888,
       {{255, 128, 0, 255}, {255, 128, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}},
       0},
      {"A8",
       kCCTexture2DPixelFormat_A8,
       kCCTexture2DPixelFormat_A8,
       {{0, 0, 0, 255}, {0, 0, 0, 127}, {0, 0, 0, 255}, {0, 0, 0, 0}},
       0},
      {"I8",
       kCCTexture2DPixelFormat_I8,
       kCCTexture2DPixelFormat_I8,
       {{152, 152, 152, 255}, {152, 152, 152, 255}, {27, 27, 27, 255}, {150, 150, 150, 255}},
       0},
      {"AI88",
       kCCTexture2DPixelFormat_AI88,
       kCCTexture2DPixelFormat_AI88,
       {{152, 152, 152, 255}, {152, 152, 152, 127}, {27, 27, 27, 255}, {150, 150, 150, 0}},
       0},
      // Compressed formats cannot be made from pixels: the image keeps 32 bits.
      {"PVRTC4 falls back", kCCTexture2DPixelFormat_PVRTC4, kCCTexture2DPixelFormat_RGBA8888, input,
       0},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The default alpha format applies only to images that have alpha; rawImage pixels do, so it
    // decides the texture's format here.
    CCTexture2D::setDefaultAlphaPixelFormat(c.defaultFormat);
    EXPECT_EQ(c.defaultFormat, CCTexture2D::defaultAlphaPixelFormat());
    CCImage* image = rawImage(2, 2, input);
    CCTexture2D* texture = new CCTexture2D();
    ASSERT_TRUE(texture->initWithImage(image));
    // The image is released before drawing, so the texture must not depend on it after
    // initWithImage returns.
    image->release();
    EXPECT_EQ(c.textureFormat, texture->getPixelFormat());
    EXPECT_FALSE(texture->hasPremultipliedAlpha()) << "raw pixels are not premultiplied";
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    // RGB5A1 and RGB565 need a tolerance of 1 because widening lands between integers: 16 × 255 /
    // 31 is about 131.6 and 32 × 255 / 63 is about 129.5, so the expected 132 and 130 may come
    // back one lower.
    EXPECT_TRUE(cellsMatch(drawTexture(texture, 2, 2), c.expected, c.tolerance));
    texture->release();
  }
}

// A PNG written without an alpha channel must upload as RGB888 even though the default is set to
// RGBA4444.
TEST_F(TextureTest, ImagesWithoutAlphaBecomeRGB888WhateverTheDefault) {
  const std::string dir = scratchDir();
  const std::vector<RGBA> px = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  ASSERT_TRUE(writePng(dir + "rgb.png", 3, 1, px, /*withAlpha=*/false));
  CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);

  CCImage* image = new CCImage();
  ASSERT_TRUE(image->initWithImageFile((dir + "rgb.png").c_str(), CCImage::kFmtPng));
  ASSERT_FALSE(image->hasAlpha());
  CCTexture2D* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithImage(image));
  // 3 pixels of 3 bytes: rows of 9 bytes are only byte aligned.
  EXPECT_EQ(1, unpackAlignment());
  image->release();
  // RGB888 rather than RGBA4444 shows the default alpha format was ignored for an image without
  // alpha.
  EXPECT_EQ(kCCTexture2DPixelFormat_RGB888, texture->getPixelFormat());
  EXPECT_TRUE(cellsMatch(drawTexture(texture, 3, 1), px));
  texture->release();
}

// The expected alignment is the largest of 8, 4, 2 and 1 that divides the row length in bytes:
// RGB565 at width 3 gives 6 bytes, so 2; RGB888 at width 8 gives 24 bytes, so 8.
TEST_F(TextureTest, UnpackAlignmentFollowsTheRowLength) {
  struct Case {
    CCTexture2DPixelFormat format;
    unsigned int width;
    GLint alignment;
  };
  const Case cases[] = {
      {kCCTexture2DPixelFormat_RGBA8888, 3, 4},  // 12 bytes
      {kCCTexture2DPixelFormat_RGB888, 3, 1},    // 9
      {kCCTexture2DPixelFormat_RGBA8888, 2, 8},  // 8
      {kCCTexture2DPixelFormat_RGB565, 1, 2},    // 2
      {kCCTexture2DPixelFormat_RGB565, 3, 2},    // 6
      {kCCTexture2DPixelFormat_A8, 3, 1},        // 3
      {kCCTexture2DPixelFormat_AI88, 2, 4},      // 4
      {kCCTexture2DPixelFormat_RGB888, 8, 8},    // 24
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " width " << c.width);
    // Reset to 4 before each case so the value read afterwards is what this init set, not what the
    // previous case left.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    CCTexture2D* t = new CCTexture2D();
    // Null data still allocates storage of the given size, and the alignment is still set for it.
    ASSERT_TRUE(t->initWithData(nullptr, c.format, c.width, 1, CCSize(c.width, 1)));
    EXPECT_EQ(c.alignment, unpackAlignment());
    t->release();
  }
  // Through an image: a 3 x 1 RGBA image has rows of 12 bytes.
  CCImage* image = rawImage(3, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithImage(image));
  // Three RGBA pixels make 12 bytes, which 4 divides and 8 does not.
  EXPECT_EQ(4, unpackAlignment());
  t->release();
  image->release();
}

// Each 16-bit word holds R, G, B and A from the high nibble down: 0xF00F is red opaque, and 0x8888
// has 8 in every field, which widens to 8 × 17 = 136.
TEST_F(TextureTest, RawDataUploadsAsGivenAndSetsTheFacts) {
  const uint16_t rgba4444[4] = {0xF00F, 0x0F0F, 0x00FF, 0x8888};
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithData(rgba4444, kCCTexture2DPixelFormat_RGBA4444, 2, 2, CCSize(2, 2)));
  EXPECT_TRUE(
      cellsMatch(drawTexture(t, 2, 2),
                 {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {136, 136, 136, 136}}));
  EXPECT_EQ(2u, t->getPixelsWide());
  EXPECT_EQ(2u, t->getPixelsHigh());
  EXPECT_FALSE(t->hasPremultipliedAlpha());
  EXPECT_FALSE(t->hasMipmaps());
  // The instance call reports the bits of the texture's own format; the static overload below
  // takes a format argument.
  EXPECT_EQ(16u, t->bitsPerPixelForFormat());
  EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter(t, GL_TEXTURE_WRAP_S));
  EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter(t, GL_TEXTURE_WRAP_T));
  // The program that draws plain textures, retained.
  CCGLProgram* program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
  // initWithData assigns the position-texture program from the shared cache.
  EXPECT_EQ(program, t->getShaderProgram());
  const unsigned int held = program->retainCount();
  t->release();
  // Releasing the texture gives up exactly the one retain it took on the program.
  EXPECT_EQ(held - 1, program->retainCount());

  // A format that does not exist makes nothing.
  CCTexture2D* bad = new CCTexture2D();
  // An unknown format makes init fail before any GL texture is generated, so the name stays 0.
  EXPECT_FALSE(
      bad->initWithData(rgba4444, static_cast<CCTexture2DPixelFormat>(12), 2, 2, CCSize(2, 2)));
  EXPECT_EQ(0u, bad->getName());
  bad->release();
  // For an unknown format the static lookup returns -1, which reads back as the largest unsigned
  // value.
  EXPECT_EQ(static_cast<unsigned int>(-1),
            CCTexture2D::bitsPerPixelForFormat(static_cast<CCTexture2DPixelFormat>(10)));
  // Compressed formats still report their bit rates, 4 and 2 bits per pixel.
  EXPECT_EQ(4u, CCTexture2D::bitsPerPixelForFormat(kCCTexture2DPixelFormat_PVRTC4));
  EXPECT_EQ(2u, CCTexture2D::bitsPerPixelForFormat(kCCTexture2DPixelFormat_PVRTC2));
}

// A texture from initWithData starts with linear filtering and clamped wrapping on both axes.
TEST_F(TextureTest, NewlyCreatedTextureIsLinearAndClamped) {
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
  EXPECT_EQ(GL_LINEAR, texParameter(t, GL_TEXTURE_MIN_FILTER));
  EXPECT_EQ(GL_LINEAR, texParameter(t, GL_TEXTURE_MAG_FILTER));
  EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter(t, GL_TEXTURE_WRAP_S));
  EXPECT_EQ(GL_CLAMP_TO_EDGE, texParameter(t, GL_TEXTURE_WRAP_T));
  t->release();
}

// maxS and maxT are the share of the allocated pixels that the content covers: 100 / 128 and 50 /
// 64 both give 0.78125, and equal sizes give 1.
TEST_F(TextureTest, ContentSizeAndCoverage) {
  struct Case {
    unsigned int pw, ph;
    CCSize content;
    float maxS, maxT;
  };
  const Case cases[] = {
      {100, 50, CCSize(100, 50), 1.0f, 1.0f},
      {128, 64, CCSize(100, 50), 100.0f / 128.0f, 50.0f / 64.0f},
      {3, 5, CCSize(3, 5), 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    CCTexture2D* t = new CCTexture2D();
    ASSERT_TRUE(t->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, c.pw, c.ph, c.content));
    EXPECT_FLOAT_EQ(c.maxS, t->getMaxS());
    EXPECT_FLOAT_EQ(c.maxT, t->getMaxT());
    EXPECT_EQ(c.content.width, t->getContentSizeInPixels().width);
    EXPECT_EQ(c.content.height, t->getContentSizeInPixels().height);
    // Points are pixels at a content scale of 1.
    EXPECT_EQ(c.content.width, t->getContentSize().width);
    EXPECT_EQ(c.content.height, t->getContentSize().height);
    // The setters overwrite the computed coverage directly; the getters return the new values
    // unchanged.
    t->setMaxS(0.25f);
    t->setMaxT(0.5f);
    EXPECT_EQ(0.25f, t->getMaxS());
    EXPECT_EQ(0.5f, t->getMaxT());
    t->release();
  }
}

// Fifteen distinct colours (i × 16 peaks at 224, so nothing wraps) in a 3 × 5 image check that no
// power-of-two padding is added, since maxS and maxT stay 1.
TEST_F(TextureTest, NonPowerOfTwoImagesKeepTheirSize) {
  std::vector<RGBA> px;
  for (int i = 0; i < 15; ++i) {
    px.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16),
                  static_cast<uint8_t>(i * 7), 255});
  }
  CCImage* image = rawImage(3, 5, px);
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithImage(image));
  image->release();
  EXPECT_EQ(3u, t->getPixelsWide());
  EXPECT_EQ(5u, t->getPixelsHigh());
  EXPECT_EQ(1.0f, t->getMaxS());
  EXPECT_EQ(1.0f, t->getMaxT());
  EXPECT_TRUE(cellsMatch(drawTexture(t, 3, 5), px));
  t->release();
}

// The configuration must report the same limit GL gives once gatherGPUInfo has run, because the
// refusals below are measured against GL's value.
TEST_F(TextureTest, MaximumTextureSizeIsHonoured) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  ASSERT_GT(max, 0);
  CCConfiguration::sharedConfiguration()->gatherGPUInfo();
  ASSERT_EQ(max, CCConfiguration::sharedConfiguration()->getMaxTextureSize());

  struct Case {
    int w, h;
    bool loads;
  };
  // Exactly the maximum loads; one pixel more in either dimension is refused.
  const Case cases[] = {{max, 1, true}, {max + 1, 1, false}, {1, max + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    std::vector<RGBA> px(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), {9, 8, 7, 255});
    CCImage* image = rawImage(c.w, c.h, px);
    // The sink captures log output for this case, and the test expects a refusal to log nothing.
    testkit::LogSink log;
    CCTexture2D* t = new CCTexture2D();
    EXPECT_EQ(c.loads, t->initWithImage(image));
    EXPECT_EQ(c.loads, t->getName() != 0u) << "a refused image makes no GL texture";
    EXPECT_TRUE(log.lines().empty());
    t->release();
    image->release();
  }
  CCTexture2D* t = new CCTexture2D();
  // A null image fails init instead of crashing.
  EXPECT_FALSE(t->initWithImage(nullptr));
  t->release();
  // None of the refused loads above may leave a GL error pending.
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// The PNG route premultiplies: red 255 at alpha 128 is stored as 255 × 128 / 255 = 128.
TEST_F(TextureTest, HalfAlphaPngIsPremultipliedAndBlendsAsSuch) {
  const std::string dir = scratchDir();
  ASSERT_TRUE(writePng(dir + "half.png", 1, 1, {{255, 0, 0, 128}}));
  CCImage* image = new CCImage();
  ASSERT_TRUE(image->initWithImageFile((dir + "half.png").c_str(), CCImage::kFmtPng));
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithImage(image));
  image->release();
  EXPECT_TRUE(t->hasPremultipliedAlpha());

  // The texel holds (128, 0, 0, 128).
  EXPECT_TRUE(cellsMatch(drawTexture(t, 1, 1), {{128, 0, 0, 128}}, 1));
  // Drawn with the premultiplied blend: half red over black, and over white
  // red stays full while green and blue keep half of the white.
  EXPECT_TRUE(cellsMatch(drawTexture(t, 1, 1, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {0, 0, 0, 255}),
                         {{128, 0, 0, 255}}, 1));
  // Over white, red is 128 + 255 × (1 − 128/255) = 255 while green and blue are 0 + 127 = 127.
  EXPECT_TRUE(cellsMatch(drawTexture(t, 1, 1, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {255, 255, 255, 255}),
                         {{255, 127, 127, 255}}, 1));
  t->release();
}

TEST_F(TextureTest, TexParametersAndAliasing) {
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8)));
  ccTexParams params = {GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT};
  // Binding 0 first means the binding check below shows setTexParameters bound the texture itself.
  ccGLBindTexture2D(0);
  t->setTexParameters(&params);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLint>(t->getName()), bound) << "the texture is bound first";
  EXPECT_EQ(GL_LINEAR, texParameter(t, GL_TEXTURE_MIN_FILTER));
  EXPECT_EQ(GL_NEAREST, texParameter(t, GL_TEXTURE_MAG_FILTER));
  EXPECT_EQ(GL_REPEAT, texParameter(t, GL_TEXTURE_WRAP_S));
  EXPECT_EQ(GL_MIRRORED_REPEAT, texParameter(t, GL_TEXTURE_WRAP_T));

  params = {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_MIRRORED_REPEAT};
  t->setTexParameters(&params);
  // Aliasing changes only the two filters to nearest; the wrap modes set just before remain.
  t->setAliasTexParameters();
  EXPECT_EQ(GL_NEAREST, texParameter(t, GL_TEXTURE_MIN_FILTER));
  EXPECT_EQ(GL_NEAREST, texParameter(t, GL_TEXTURE_MAG_FILTER));
  EXPECT_EQ(GL_REPEAT, texParameter(t, GL_TEXTURE_WRAP_S)) << "wrap modes stay";
  t->release();
}

// initWithData may be called again on the same object; the first GL texture is deleted then, and
// the object's own deletion deletes the current one.
TEST_F(TextureTest, ReleasingATextureDeletesItsGLTexture) {
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithData(nullptr, kCCTexture2DPixelFormat_A8, 4, 4, CCSize(4, 4)));
  const GLuint name = t->getName();
  ASSERT_TRUE(glIsTexture(name));
  // A second init gives up the first GL texture.
  ASSERT_TRUE(t->initWithData(nullptr, kCCTexture2DPixelFormat_A8, 4, 4, CCSize(4, 4)));
  const GLuint second = t->getName();
  // GL may hand out the freed name again, so the first name is checked only when it differs.
  if (second != name) {
    EXPECT_FALSE(glIsTexture(name));
  }
  t->release();
  EXPECT_FALSE(glIsTexture(second));
  // A texture never initialised has nothing to delete.
  CCTexture2D* empty = new CCTexture2D();
  EXPECT_EQ(0u, empty->getName());
  empty->release();
}

// setShaderProgram retains the new program and lets go of the old; setting the one already held
// leaves the count unchanged, and null drops the retain.
TEST_F(TextureTest, ShaderProgramIsRetained) {
  CCTexture2D* t = new CCTexture2D();
  CCGLProgram* p = new CCGLProgram();
  t->setShaderProgram(p);
  EXPECT_EQ(2u, p->retainCount());
  t->setShaderProgram(p);  // the same program again is safe
  EXPECT_EQ(2u, p->retainCount());
  t->setShaderProgram(nullptr);
  EXPECT_EQ(1u, p->retainCount());
  t->setShaderProgram(p);
  t->release();
  // Destroying the texture releases the program it still held, leaving only the test's own
  // reference.
  EXPECT_EQ(1u, p->retainCount());
  p->release();
}

// --- compressed files ------------------------------------------------------------

TEST_F(TextureTest, PvrFilesBecomeTexturesWithTheConfiguredPremultiplication) {
  // The premultiplication flag is global and read when the PVR file is loaded, so each pass sets
  // it before init.
  for (bool premultiplied : {false, true}) {
    SCOPED_TRACE(premultiplied);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(premultiplied);
    CCTexture2D* t = new CCTexture2D();
    ASSERT_TRUE(t->initWithPVRFile(dataPath("pattern_v3.pvr").c_str()));
    EXPECT_EQ(premultiplied, t->hasPremultipliedAlpha());
    EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, t->getPixelFormat());
    EXPECT_EQ(4u, t->getPixelsWide());
    EXPECT_EQ(4u, t->getPixelsHigh());
    EXPECT_EQ(1.0f, t->getMaxS());
    EXPECT_EQ(1.0f, t->getMaxT());
    EXPECT_EQ(4.0f, t->getContentSizeInPixels().width);
    EXPECT_FALSE(t->hasMipmaps());
    // Unlike initWithData, the PVR route assigns no shader program.
    EXPECT_EQ(nullptr, t->getShaderProgram());
    // PVR texels are uploaded as stored, so the straight reference pattern is expected whatever
    // the flag says.
    EXPECT_TRUE(cellsMatch(drawTexture(t, 4, 4), std::vector<RGBA>(kPattern, kPattern + 16)));
    const GLuint name = t->getName();
    t->release();
    EXPECT_FALSE(glIsTexture(name));
  }

  CCTexture2D* bad = new CCTexture2D();
  // A PNG read as PVR and a missing file both fail without generating a GL texture.
  EXPECT_FALSE(bad->initWithPVRFile(dataPath("pattern.png").c_str()));
  EXPECT_FALSE(bad->initWithPVRFile(dataPath("no_such_file.pvr").c_str()));
  EXPECT_EQ(0u, bad->getName());
  bad->release();
}

TEST_F(TextureTest, PvrLoadKeepsTheStateCacheTruthful) {
  // The PVR reader binds its new texture itself; a later bind of the texture
  // the cache believed bound must still reach GL.
  CCTexture2D* before = new CCTexture2D();
  ASSERT_TRUE(before->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2)));
  // Makes the state cache record this texture as bound before the PVR load binds another.
  ccGLBindTexture2D(before->getName());
  CCTexture2D* pvr = new CCTexture2D();
  ASSERT_TRUE(pvr->initWithPVRFile(dataPath("pattern_v3.pvr").c_str()));
  ccGLBindTexture2D(before->getName());
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // If the cache had skipped the second bind, GL would still hold the PVR texture here.
  EXPECT_EQ(static_cast<GLint>(before->getName()), bound);
  pvr->release();
  before->release();
}

TEST_F(TextureTest, PvrWithMipmapsAliasesWithNearestMipmapFiltering) {
  const std::string dir = scratchDir();
  // Sizes 64, 16 and 4 bytes match a 4 × 4 RGBA chain halving to 1 × 1; the fill values only make
  // the levels differ.
  const Bytes level0(4 * 4 * 4, 200), level1(2 * 2 * 4, 100), level2(1 * 1 * 4, 50);
  writeFile(dir + "mips.pvr", pvr3(4, 4, {level0, level1, level2}));
  CCTexture2D* t = new CCTexture2D();
  ASSERT_TRUE(t->initWithPVRFile((dir + "mips.pvr").c_str()));
  EXPECT_TRUE(t->hasMipmaps());
  // With mipmaps present, aliasing uses the nearest-mipmap-nearest minifying filter instead of
  // plain nearest.
  t->setAliasTexParameters();
  EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, texParameter(t, GL_TEXTURE_MIN_FILTER));
  EXPECT_EQ(GL_NEAREST, texParameter(t, GL_TEXTURE_MAG_FILTER));
  t->release();
}

// Sixty-four zero bytes named .pkm: the ETC route refuses it and no GL texture is made.
TEST_F(TextureTest, EtcFilesAreRefusedOnThisPlatform) {
  const std::string dir = scratchDir();
  writeFile(dir + "t.pkm", Bytes(64, 0));
  CCTexture2D* t = new CCTexture2D();
  EXPECT_FALSE(t->initWithETCFile((dir + "t.pkm").c_str()));
  EXPECT_EQ(0u, t->getName());
  t->release();
}

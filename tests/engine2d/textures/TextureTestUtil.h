#pragma once
// Helpers of the texture tests: PNG files written with libpng (straight
// alpha, so the decoder's premultiplication is visible), a scratch directory,
// images in memory, and drawing a texture into an offscreen framebuffer to
// read back what it holds, one texel per 8 x 8 cell.

#include <GLES2/gl2.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kazmath/GL/matrix.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"

namespace texture_test {

using testkit::RGBA;
using Bytes = std::vector<unsigned char>;

// The 4x4 pattern of the reference files in tests/data/images (straight
// alpha), top row first.
inline const RGBA kPattern[16] = {
    {255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},   {255, 255, 255, 255},
    {0, 0, 0, 255},     {128, 128, 128, 255}, {255, 0, 0, 128},   {0, 0, 0, 0},
    {10, 20, 30, 255},  {40, 50, 60, 255},    {70, 80, 90, 255},  {100, 110, 120, 255},
    {200, 100, 50, 64}, {255, 255, 0, 255},   {0, 255, 255, 255}, {255, 0, 255, 255},
};

// The pattern as decoders that premultiply give it: c x a / 255, rounded.
inline std::vector<RGBA> premultiplied(const RGBA* px, size_t n) {
  std::vector<RGBA> out;
  for (size_t i = 0; i < n; ++i) {
    const RGBA p = px[i];
    auto mul = [&p](uint8_t c) { return static_cast<uint8_t>((c * p.a + 127) / 255); };
    out.push_back({mul(p.r), mul(p.g), mul(p.b), p.a});
  }
  return out;
}

inline std::string dataPath(const std::string& name) {
  return std::string(FARM_TEST_DATA_DIR) + "/images/" + name;
}

// An empty scratch directory for the running test, ending in "/".
inline std::string scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(FARM_TEST_OUTPUT_DIR) + "/textures/" +
                          info->test_suite_name() + "." + info->name() + "/";
  const std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  EXPECT_EQ(0, std::system(cmd.c_str()));
  return dir;
}

inline void writeFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void copyFile(const std::string& from, const std::string& to) {
  const Bytes data = readFile(from);
  ASSERT_FALSE(data.empty()) << from;
  writeFile(to, data);
}

// Writes w x h pixels (top row first) as an 8-bit PNG, RGBA or (withAlpha
// false) RGB.
inline bool writePng(const std::string& path, int w, int h, const std::vector<RGBA>& px,
                     bool withAlpha = true) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = withAlpha ? 4 : 3;
  std::vector<png_byte> row(static_cast<size_t>(w * channels));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const RGBA& p = px[static_cast<size_t>(y * w + x)];
      png_byte* o = &row[static_cast<size_t>(x * channels)];
      o[0] = p.r;
      o[1] = p.g;
      o[2] = p.b;
      if (withAlpha) o[3] = p.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

// A decoded image of raw RGBA pixels (has alpha, not premultiplied). Owned by
// the caller.
inline engine2d::CCImage* rawImage(int w, int h, const std::vector<RGBA>& px) {
  Bytes bytes;
  for (const RGBA& p : px) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  engine2d::CCImage* image = new engine2d::CCImage();
  EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()),
                                       engine2d::CCImage::kFmtRawData, w, h, 8));
  return image;
}

// Draws the texture (nearest filtering) into an offscreen RGBA framebuffer,
// one texel per 8 x 8 cell, over `background` with the blend function given,
// and returns the w x h cells, top image row first. The texture's first row
// (the image's top row) is the first row returned.
inline std::vector<RGBA> drawTexture(engine2d::CCTexture2D* texture, int w, int h,
                                     GLenum blendSrc = GL_ONE, GLenum blendDst = GL_ZERO,
                                     RGBA background = {0, 0, 0, 0}) {
  using namespace engine2d;
  const int cell = 8;
  const int fw = w * cell, fh = h * cell;

  GLuint target = 0, fbo = 0;
  glGenTextures(1, &target);
  ccGLBindTexture2D(target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, fw, fh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));

  glViewport(0, 0, fw, fh);
  glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f,
               background.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLLoadIdentity();
  kmMat4 ortho;
  kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(fw), 0, static_cast<float>(fh), -1, 1);
  kmGLMultMatrix(&ortho);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLLoadIdentity();

  texture->setAliasTexParameters();
  CCGLProgram* program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
  ccGLBlendFunc(blendSrc, blendDst);
  program->use();
  program->setUniformsForBuiltins();
  ccGLBindTexture2D(texture->getName());
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
  const GLfloat s = texture->getMaxS(), t = texture->getMaxT();
  const GLfloat pos[] = {0, 0, GLfloat(fw), 0, 0, GLfloat(fh), GLfloat(fw), GLfloat(fh)};
  const GLfloat tex[] = {0, 0, s, 0, 0, t, s, t};
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, pos);
  glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, tex);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  std::vector<RGBA> out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      out.push_back(testkit::readPixel(x * cell + cell / 2, y * cell + cell / 2));
    }
  }

  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPopMatrix();
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  ccGLDeleteTexture(target);
  glViewport(0, 0, 480, 320);
  return out;
}

// Compares cells with a tolerance per channel; names the first difference.
inline ::testing::AssertionResult cellsMatch(const std::vector<RGBA>& actual,
                                             const std::vector<RGBA>& expected, int tolerance = 0) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << actual.size() << " cells read, " << expected.size() << " expected";
  }
  for (size_t i = 0; i < actual.size(); ++i) {
    if (!testkit::near(actual[i], expected[i], tolerance)) {
      return ::testing::AssertionFailure()
             << "cell " << i << " is " << actual[i].toString() << ", expected "
             << expected[i].toString() << " +/- " << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace texture_test

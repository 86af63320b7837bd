// The headless GL view: a real Mesa context on SDL's offscreen driver.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/linux/CCEGLView.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using namespace engine2d;

namespace {

const testkit::RGBA kRed{255, 0, 0, 255};
const testkit::RGBA kGreen{0, 255, 0, 255};

// Clears only the colour buffer; depth and stencil keep their values.
void clearTo(float r, float g, float b, float a) {
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

TEST(GLView, ClearSwapAndReadBackAtCentreAndCorners) {
  CCEGLView* view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  EXPECT_TRUE(view->isHeadless());

  // The frame is swapped before being read back, and the checks expect the swapped frame to still
  // read as red.
  clearTo(1, 0, 0, 1);
  view->swapBuffers();

  struct Spot {
    int x, y;
  } spots[] = {{240, 160}, {0, 0}, {479, 0}, {0, 319}, {479, 319}};
  for (const Spot& s : spots) {
    SCOPED_TRACE("at " + std::to_string(s.x) + "," + std::to_string(s.y));
    testkit::expectPixel(s.x, s.y, kRed);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLView, ContextIsES2WithRGBA8AndDepth16) {
  CCEGLView* view = testkit::ensureGLView();
  ASSERT_TRUE(view->isOpenGLReady());
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  // rfind with position 0 only matches at the start, so this checks that the version string begins
  // with "OpenGL ES ".
  EXPECT_EQ(std::string(version).rfind("OpenGL ES ", 0), 0u) << version;

  GLint bits[5] = {0, 0, 0, 0, 0};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
  glGetIntegerv(GL_DEPTH_BITS, &bits[4]);
  EXPECT_EQ(bits[0], 8);
  EXPECT_EQ(bits[1], 8);
  EXPECT_EQ(bits[2], 8);
  EXPECT_EQ(bits[3], 8);
  // Depth only needs to be at least 16 bits; the colour channels must be exactly 8.
  EXPECT_GE(bits[4], 16);
}

TEST(GLView, FrameAndDesignSizeFollowTheSurface) {
  CCEGLView* view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  EXPECT_EQ(view->getFrameSize().width, 480);
  EXPECT_EQ(view->getFrameSize().height, 320);
  EXPECT_EQ(view->getDesignResolutionSize().width, 480);
  EXPECT_EQ(view->getDesignResolutionSize().height, 320);
  EXPECT_EQ(view->getContentScaleFactor(), 1.0f);
  EXPECT_TRUE(view->setContentScaleFactor(1.0f));
  // A scale other than 1 is refused and leaves the factor unchanged.
  EXPECT_FALSE(view->setContentScaleFactor(2.0f));
  EXPECT_EQ(view->getContentScaleFactor(), 1.0f);
}

TEST(GLView, ResizingGivesASurfaceOfTheNewSizeAndKeepsGLObjects) {
  CCEGLView* view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  ASSERT_TRUE(glIsTexture(texture));

  view = testkit::ensureGLView(640, 400);
  ASSERT_TRUE(view->isOpenGLReady());
  EXPECT_EQ(view->getFrameSize().width, 640);
  EXPECT_EQ(view->getFrameSize().height, 400);
  // The old surface was 480 x 320: the far corner exists only on the new one.
  clearTo(0, 1, 0, 1);
  testkit::expectPixel(639, 399, kGreen);
  testkit::expectPixel(320, 200, kGreen);
  // Same context: objects made before the resize are still there.
  EXPECT_TRUE(glIsTexture(texture));
  glDeleteTextures(1, &texture);

  // Puts the shared view back to 480 x 320 for the tests that follow.
  testkit::ensureGLView(480, 320);
}

TEST(GLView, EndDropsTheViewAndTheNextCallMakesANewOne) {
  CCEGLView* view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_EQ(CCEGLView::existingOpenGLView(), view);

  // After end(), existingOpenGLView() is null, and the next ensureGLView builds a fresh, usable
  // view.
  view->end();
  EXPECT_EQ(CCEGLView::existingOpenGLView(), nullptr);

  CCEGLView* fresh = testkit::ensureGLView(480, 320);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(fresh->isOpenGLReady());
  EXPECT_EQ(CCEGLView::existingOpenGLView(), fresh);
  clearTo(1, 0, 0, 1);
  testkit::expectPixel(240, 160, kRed);
}

TEST(GLView, ViewNameIsCutToItsBufferAndTerminated) {
  CCEGLView* view = testkit::ensureGLView();
  view->setViewName("Farm");
  EXPECT_STREQ(view->getViewName(), "Farm");
  // Neither an empty string nor a null pointer changes the current name.
  view->setViewName("");  // ignored
  view->setViewName(nullptr);
  EXPECT_STREQ(view->getViewName(), "Farm");

  const std::string longName(80, 'n');
  view->setViewName(longName.c_str());
  // An 80-character name is cut to kViewNameSize - 1 characters, which leaves room for the
  // terminator.
  EXPECT_EQ(std::strlen(view->getViewName()), static_cast<size_t>(kViewNameSize - 1));
}

TEST(GLView, KeyboardStateStartsAndStopsTextInput) {
  CCEGLView* view = testkit::ensureGLView();
  EXPECT_FALSE(view->isIMEKeyboardOpen());
  // The view's keyboard flag must track SDL's text-input state in both directions.
  EXPECT_FALSE(SDL_IsTextInputActive());
  view->setIMEKeyboardState(true);
  EXPECT_TRUE(view->isIMEKeyboardOpen());
  EXPECT_TRUE(SDL_IsTextInputActive());
  view->setIMEKeyboardState(false);
  EXPECT_FALSE(view->isIMEKeyboardOpen());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(Pixels, FailedCheckSavesTheFramebufferAsPng) {
  testkit::ensureGLView(480, 320);
  clearTo(0, 1, 0, 1);
  const ::testing::AssertionResult r = testkit::pixelMatches(10, 10, kRed);
  ASSERT_FALSE(r);
  const std::string message = r.message();
  const std::string marker = "framebuffer saved to ";
  const size_t at = message.find(marker);
  ASSERT_NE(at, std::string::npos) << message;
  // The path runs from the end of the marker to the end of the message.
  const std::string path = message.substr(at + marker.size());

  // A real PNG of the whole frame.
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr) << path;
  unsigned char header[24] = {};
  ASSERT_EQ(std::fread(header, 1, sizeof(header), f), sizeof(header));
  std::fclose(f);
  EXPECT_EQ(std::memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
  // In a PNG the IHDR chunk follows the 8-byte signature, a 4-byte length and a 4-byte type, so
  // its big-endian width sits at bytes 16 to 19 and its height at bytes 20 to 23.
  const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
  EXPECT_EQ(width, 480u);
  EXPECT_EQ(height, 320u);
  std::remove(path.c_str());
}

TEST(Pixels, RegionCheckCountsDifferingPixelsAndReadsBottomUp) {
  testkit::ensureGLView(480, 320);
  clearTo(0, 0, 0, 1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 480, 10);  // the bottom ten rows
  clearTo(1, 1, 1, 1);
  glDisable(GL_SCISSOR_TEST);

  // A column 1 pixel wide and 4 tall from (5, 8), 4 RGBA bytes per pixel, so 16 bytes; rows start
  // at the bottom, so byte 0 is row 8 and byte 8 is row 10.
  const std::vector<uint8_t> column = testkit::readPixels(5, 8, 1, 4);
  ASSERT_EQ(column.size(), 16u);
  EXPECT_EQ(column[0], 255);  // row 8: white
  EXPECT_EQ(column[4], 255);  // row 9: white
  EXPECT_EQ(column[8], 0);    // row 10: black
  EXPECT_TRUE(testkit::regionMatches(0, 0, 480, 10, {255, 255, 255, 255}));
  const ::testing::AssertionResult r = testkit::regionMatches(0, 5, 480, 10, {255, 255, 255, 255});
  ASSERT_FALSE(r);
  // Rows 5 to 14 make 480 x 10 = 4800 pixels; only rows 5 to 9 are white, so 5 x 480 = 2400
  // differ.
  EXPECT_NE(std::string(r.message()).find("2400 of 4800"), std::string::npos) << r.message();
  // With tolerance 5, a white pixel still matches the expected 250 in every colour channel.
  EXPECT_TRUE(testkit::regionMatches(0, 5, 2, 2, {250, 250, 250, 255}, 5));
}

/*
 * Reads pixels back from the framebuffer bound for reading and compares them with expected
 * colours, channel by channel, within a tolerance. Every read goes through readPixels. A failed
 * pixelMatches or regionMatches appends a note from dumpNote, which writes the whole framebuffer
 * through writePng while the failing frame is still in it. expectPixel and expectRegion turn those
 * results into non-fatal failures at the caller's location.
 */
#include "testkit/Pixels.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/linux/CCEGLView.h"
#include "shaders/ccQuadBatch.h"

namespace testkit {

std::string RGBA::toString() const {
  std::ostringstream os;
  os << "(" << int(r) << ", " << int(g) << ", " << int(b) << ", " << int(a) << ")";
  return os.str();
}

std::vector<uint8_t> readPixels(int x, int y, int w, int h) {
  // A zero or negative width or height gives an empty buffer, which is returned before any GL
  // call. Otherwise the size is w * h * 4; for example, 3 x 2 gives 24 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0) * 4, 0);
  if (pixels.empty()) {
    return pixels;
  }
  GLint packAlignment = 4;
  // Sprites drawn since the last state change may still wait in the batch.
  engine2d::ccQuadBatchFlush();
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  // Alignment 1 keeps every row exactly w * 4 bytes, which the callers' index arithmetic assumes.
  // The earlier setting is saved first and put back after the read.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  return pixels;
}

RGBA readPixel(int x, int y) {
  const std::vector<uint8_t> p = readPixels(x, y, 1, 1);
  return RGBA{p[0], p[1], p[2], p[3]};
}

bool near(const RGBA& actual, const RGBA& expected, int tolerance) {
  // The uint8_t channels are promoted to int before subtracting, so differences never wrap: 250
  // against 255 is 5, which fails a tolerance of 2 and passes one of 5.
  return std::abs(actual.r - expected.r) <= tolerance &&
         std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance &&
         std::abs(actual.a - expected.a) <= tolerance;
}

namespace {

std::string dumpNote(const std::string& tag) {
  // Runs only for a failing check; the path is printed as well as added to the failure message.
  const std::string path = dumpFramebuffer(tag);
  if (path.empty()) {
    return " (the framebuffer could not be saved)";
  }
  std::printf("framebuffer saved to %s\n", path.c_str());
  return "; framebuffer saved to " + path;
}

}  // namespace

::testing::AssertionResult pixelMatches(int x, int y, const RGBA& expected, int tolerance) {
  const RGBA actual = readPixel(x, y);
  if (near(actual, expected, tolerance)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << actual.toString() << ", expected "
         << expected.toString() << " +/- " << tolerance << dumpNote("pixel");
}

::testing::AssertionResult regionMatches(int x, int y, int w, int h, const RGBA& expected,
                                         int tolerance) {
  const std::vector<uint8_t> p = readPixels(x, y, w, h);
  int differing = 0;
  int firstX = 0;
  int firstY = 0;
  RGBA first;
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      // Rows come bottom-up, each w * 4 bytes long. With w = 4, the pixel at column 1, row 2
      // starts at byte (2 * 4 + 1) * 4 = 36.
      const size_t i = (static_cast<size_t>(row) * w + col) * 4;
      const RGBA actual{p[i], p[i + 1], p[i + 2], p[i + 3]};
      if (!near(actual, expected, tolerance)) {
        // Only the first mismatch, in bottom-up row order, is kept for the message; the others are
        // only counted.
        if (differing == 0) {
          firstX = x + col;
          firstY = y + row;
          first = actual;
        }
        ++differing;
      }
    }
  }
  if (differing == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << differing << " of " << w * h << " pixels of the region (" << x << ", " << y << ", " << w
         << " x " << h << ") differ from " << expected.toString() << " +/- " << tolerance
         << "; the first, (" << firstX << ", " << firstY << "), is " << first.toString()
         << dumpNote("region");
}

bool expectPixel(int x, int y, const RGBA& expected, int tolerance, const char* file, int line) {
  const ::testing::AssertionResult r = pixelMatches(x, y, expected, tolerance);
  if (!r) {
    // The file and line are default arguments evaluated at the call site, so the failure points at
    // the test and not at this helper.
    ADD_FAILURE_AT(file, line) << r.message();
  }
  return static_cast<bool>(r);
}

bool expectRegion(int x, int y, int w, int h, const RGBA& expected, int tolerance, const char* file,
                  int line) {
  const ::testing::AssertionResult r = regionMatches(x, y, w, h, expected, tolerance);
  if (!r) {
    ADD_FAILURE_AT(file, line) << r.message();
  }
  return static_cast<bool>(r);
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& bottomUpRgba) {
  if (w <= 0 || h <= 0 || bottomUpRgba.size() < static_cast<size_t>(w) * h * 4) {
    return false;
  }
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(fp);
    return false;
  }
  // Rows from the top of the image, which is the last row GL returned.
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int r = 0; r < h; ++r) {
    // For example, with h = 3, PNG row 0 is GL row 2 and PNG row 2 is GL row 0.
    rows[static_cast<size_t>(r)] = const_cast<png_bytep>(
        bottomUpRgba.data() + static_cast<size_t>(h - 1 - r) * static_cast<size_t>(w) * 4);
  }
  // libpng reports an error by jumping back to the setjmp below, which then returns nonzero. ok is
  // volatile so its value holds after the jump, and it stays false.
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp) == 0 && ok;
}

std::string dumpFramebuffer(const std::string& tag) {
  int w = 0;
  int h = 0;
  GLint boundFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFramebuffer);
  engine2d::CCEGLView* view = engine2d::CCEGLView::existingOpenGLView();
  // The default framebuffer uses the view's frame size. A bound offscreen framebuffer, or a
  // missing view, uses the viewport's far corner instead; for example, viewport (0, 0, 480, 320)
  // gives 480 x 320.
  if (boundFramebuffer == 0 && view != nullptr) {
    w = static_cast<int>(view->getFrameSize().width);
    h = static_cast<int>(view->getFrameSize().height);
  } else {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    w = viewport[0] + viewport[2];
    h = viewport[1] + viewport[3];
  }
  if (w <= 0 || h <= 0) {
    return "";
  }

  std::string name = "framebuffer";
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name = std::string(info->test_suite_name()) + "." + info->name();
  }
  // Parameterised test names contain '/', which would otherwise act as a directory separator in
  // the path.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // One counter serves every dump in the process, so two failures in one test get distinct files,
  // such as Suite.Test-pixel-1.png and Suite.Test-region-2.png.
  static int counter = 0;
  name += "-" + tag + "-" + std::to_string(++counter) + ".png";

  std::error_code ec;
  // Errors here are ignored. A missing directory shows up as writePng failing to open the file,
  // and the function then returns an empty string.
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR, ec);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
  return writePng(path, w, h, readPixels(0, 0, w, h)) ? path : "";
}

}  // namespace testkit

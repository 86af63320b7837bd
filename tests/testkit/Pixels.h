#pragma once
// Reading back what was drawn, and checking it.
//
//   glClearColor(1, 0, 0, 1);
//   glClear(GL_COLOR_BUFFER_BIT);
//   testkit::expectPixel(240, 160, {255, 0, 0, 255});
//   testkit::expectRegion(0, 0, 480, 20, {0, 0, 255, 255}, /*tolerance=*/2);
//
// Coordinates are GL window coordinates of the framebuffer bound for reading:
// the origin is the bottom-left pixel, y grows upwards. A failed check adds a
// test failure at the caller's line and writes the whole framebuffer as a PNG
// under FARM_TEST_OUTPUT_DIR; the failure message names the file.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testkit {

struct RGBA {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const RGBA& o) const { return !(*this == o); }
  /// "(r, g, b, a)"
  std::string toString() const;
};

/// Pixels of the rectangle as RGBA bytes, rows from the bottom row up
/// (glReadPixels order); w * h * 4 bytes.
std::vector<uint8_t> readPixels(int x, int y, int w, int h);
RGBA readPixel(int x, int y);

/// Whether every channel of `actual` is within `tolerance` of `expected`.
bool near(const RGBA& actual, const RGBA& expected, int tolerance);

/// Checks one pixel / every pixel of a rectangle (a failure names the first
/// differing pixel and how many differ).
::testing::AssertionResult pixelMatches(int x, int y, const RGBA& expected, int tolerance = 0);
::testing::AssertionResult regionMatches(int x, int y, int w, int h, const RGBA& expected,
                                         int tolerance = 0);

/// EXPECT-style forms of the two checks: a failure is reported at the
/// caller's file and line and the test goes on. Returns whether it matched.
bool expectPixel(int x, int y, const RGBA& expected, int tolerance = 0,
                 const char* file = __builtin_FILE(), int line = __builtin_LINE());
bool expectRegion(int x, int y, int w, int h, const RGBA& expected, int tolerance = 0,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE());

/// Writes RGBA pixels (rows bottom-up, as readPixels gives them) to a PNG
/// file, top row first as image viewers expect. False on failure.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& bottomUpRgba);

/// Writes the framebuffer bound for reading (the whole surface of the GL
/// view, or the viewport's extent for an offscreen framebuffer) to
/// FARM_TEST_OUTPUT_DIR/<suite>.<test>-<tag>-<n>.png and returns the path
/// ("" on failure).
std::string dumpFramebuffer(const std::string& tag);

}  // namespace testkit

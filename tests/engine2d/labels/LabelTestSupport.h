#pragma once
// Helpers of the label tests: facts about rendered RGBA bitmaps (top row
// first) and a scratch directory per test.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/CCImage.h"

namespace label_test {

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  long lit = 0;
  double sumX = 0;
  bool empty() const { return maxX < 0; }
  double centroidX() const { return lit > 0 ? sumX / static_cast<double>(lit) : -1; }
};

// Bounding box and count of the pixels whose alpha is above `threshold`.
inline Box litBox(engine2d::CCImage& img, int threshold = 32) {
  Box b;
  const unsigned char* px = img.getData();
  for (int y = 0; y < img.getHeight(); ++y) {
    for (int x = 0; x < img.getWidth(); ++x) {
      if (px[(static_cast<size_t>(y) * img.getWidth() + x) * 4 + 3] > threshold) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
        b.sumX += x;
        ++b.lit;
      }
    }
  }
  return b;
}

// Whether row y holds any pixel with alpha above `threshold`.
inline bool rowLit(engine2d::CCImage& img, int y, int threshold = 32) {
  const unsigned char* px = img.getData();
  for (int x = 0; x < img.getWidth(); ++x) {
    if (px[(static_cast<size_t>(y) * img.getWidth() + x) * 4 + 3] > threshold) {
      return true;
    }
  }
  return false;
}

// An empty scratch directory for the running test, ending in "/".
inline std::string scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(FARM_TEST_OUTPUT_DIR) + "/labels/" + info->test_suite_name() +
                          "." + info->name() + "/";
  const std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  EXPECT_EQ(0, std::system(cmd.c_str()));
  return dir;
}

}  // namespace label_test

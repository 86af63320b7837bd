/*
 * Lets the particle tests build XML property lists from key/value pairs, write them into a fresh
 * per-test directory and load a quad particle system from them. The value helpers wrap each value
 * in its plist type tag. basicEntries is the common base that tests edit by position. Before each
 * test, the ParticleTest fixture sets up a director with a 2-D projection, creates the scratch
 * directory and fixes the random seed.
 */
#pragma once
// Shared set-up of the particle tests: property lists written per test, a
// solid white texture, and a director with a 2-D projection.

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "testkit/GLFixtures.h"
#include "textures/CCTexture2D.h"

namespace particle_test {

using Entries = std::vector<std::pair<std::string, std::string>>;

// std::to_string prints six decimals, so real(0.1) writes 0.100000 and real(1e-7) would write
// 0.000000.
inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
inline std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

inline std::string plistText(const Entries& entries) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\"><dict>\n";
  for (const auto& e : entries) {
    // Values arrive already wrapped by real, integer or text, or as a literal such as <true/>, so
    // only the key is tagged here.
    s += "<key>" + e.first + "</key>" + e.second + "\n";
  }
  return s + "</dict></plist>\n";
}

inline void writeFile(const std::string& path, const std::string& data) {
  FILE* f = fopen(path.c_str(), "wb");
  // A failed ASSERT_NE returns from this void helper only, so nothing is written through a null
  // handle while the calling test goes on.
  ASSERT_NE(nullptr, f) << path;
  fwrite(data.data(), 1, data.size(), f);
  fclose(f);
}

// A gravity-mode system: 100 particles living 2 s, no variances, no texture.
inline Entries basicEntries() {
  // Tests replace entries by index: 0 maxParticles, 1 particleLifespan, 2 duration, 3 emitterType
  // and 5 finishParticleSize. Reordering this list changes what they edit. With 100 particles and
  // a 2 s life, the derived emission rate is 100 / 2 = 50 per second.
  return {{"maxParticles", integer(100)},  {"particleLifespan", real(2)},
          {"duration", real(-1)},          {"emitterType", integer(0)},
          {"startParticleSize", real(10)}, {"finishParticleSize", real(10)},
          {"startColorRed", real(1)},      {"startColorGreen", real(1)},
          {"startColorBlue", real(1)},     {"startColorAlpha", real(1)},
          {"finishColorRed", real(1)},     {"finishColorGreen", real(1)},
          {"finishColorBlue", real(1)},    {"finishColorAlpha", real(1)},
          {"blendFuncSource", integer(1)}, {"blendFuncDestination", integer(771)}};
}

// An empty scratch directory for the running test, ending in "/".
inline std::string scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(FARM_TEST_OUTPUT_DIR) + "/particles/" +
                          info->test_suite_name() + "." + info->name() + "/";
  // The directory is removed and recreated, so files from an earlier run of the same test cannot
  // be read back. The suite and test names give each test its own directory.
  const std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  EXPECT_EQ(0, std::system(cmd.c_str()));
  return dir;
}

// An 8 x 8 opaque white texture (straight alpha).
inline engine2d::CCTexture2D* whiteTexture() {
  // 8 × 8 pixels × 4 RGBA bytes, every byte 255.
  std::vector<unsigned char> px(8 * 8 * 4, 255);
  engine2d::CCTexture2D* t = new engine2d::CCTexture2D();
  t->initWithData(px.data(), engine2d::kCCTexture2DPixelFormat_RGBA8888, 8, 8,
                  engine2d::CCSize(8, 8));
  t->autorelease();
  return t;
}

class ParticleTest : public testkit::Director2DGLFixture {
 protected:
  void SetUp() override {
    Director2DGLFixture::SetUp();
    // Stops if the director fixture failed fatally, so no directory or seed is set up on a broken
    // context.
    if (HasFatalFailure()) {
      return;
    }
    dir = scratchDir();
    // A fixed seed makes any rand()-based variance repeat from run to run.
    srand(7);
  }

  engine2d::CCParticleSystemQuad* load(const Entries& entries, const char* name = "p.plist") {
    writeFile(dir + name, plistText(entries));
    // Writes the list to dir + name and creates the system from that full path; the result is null
    // when the load fails.
    return engine2d::CCParticleSystemQuad::create((dir + name).c_str());
  }

  std::string dir;
};

}  // namespace particle_test

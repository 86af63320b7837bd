#pragma once
// Shared set-up of the sprite tests: a real GL view (Mesa, offscreen) handed
// to the director with a 2-D projection, so one point is one pixel and the
// origin is the bottom-left corner; the resource root is the sprite fixtures
// folder (tests/data/sprites, made by tools/sheetpack/make_fixtures.py).

#include <GLES2/gl2.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "kazmath/GL/matrix.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace sprite_test {

using namespace engine2d;

inline std::string fixtureDir() { return std::string(FARM_TEST_DATA_DIR) + "/sprites/"; }

struct RGB {
  int r, g, b;
};

inline RGB rgbAt(int x, int y) {
  const testkit::RGBA p = testkit::readPixel(x, y);
  return {p.r, p.g, p.b};
}

// Whether the pixel's colour channels are within `tol` of (r, g, b).
inline ::testing::AssertionResult rgbNear(int x, int y, RGB want, int tol = 1) {
  const RGB got = rgbAt(x, y);
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
      std::abs(got.b - want.b) <= tol) {
    return ::testing::AssertionSuccess();
  }
  testkit::dumpFramebuffer("rgb");
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b
         << "), expected (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// An empty scratch directory for the running test, ending in "/".
inline std::string scratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(FARM_TEST_OUTPUT_DIR) + "/sprites/" +
                          info->test_suite_name() + "." + info->name() + "/";
  const std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  EXPECT_EQ(0, std::system(cmd.c_str()));
  return dir;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

inline void copyFile(const std::string& from, const std::string& to) {
  const std::string data = readText(from);
  ASSERT_FALSE(data.empty()) << from;
  writeText(to, data);
}

// The frames walk_1, walk_2, walk_3 (red, green, blue) of the loaded
// "walk.plist", one delay unit each.
inline CCArray* walkFrames() {
  CCArray* frames = CCArray::create();
  for (const char* name : {"walk_1.png", "walk_2.png", "walk_3.png"}) {
    CCSpriteFrame* spriteFrame =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    EXPECT_NE(nullptr, spriteFrame) << name;
    CCAnimationFrame* f = new CCAnimationFrame();
    f->initWithSpriteFrame(spriteFrame, 1, nullptr);
    frames->addObject(f);
    f->release();
  }
  return frames;
}

// A GL view owned by the director, 2-D projection, a running empty scene, the
// sprite fixtures as resource root. TearDown ends the director, which purges
// the texture, frame and animation caches.
class SpriteGLTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    CCFileUtilsLinux::setResourceRoot(fixtureDir());
    director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(kCCDirectorProjection2D);
    scene = CCScene::create();
    director->runWithScene(scene);
    pump.step();  // the scene becomes the running one
  }

  void TearDown() override {
    CCDirector::sharedDirector()->end();
    pump.step();
    CCFileUtilsLinux::setResourceRoot("");
  }

  // One frame of the director: clear, visit the scene, swap.
  void frame() { pump.step(); }

  // Draws `fn` alone with the director's matrices in place: the colour
  // buffer is cleared to black first.
  template <class Fn>
  void drawAlone(Fn fn) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    fn();
    kmGLPopMatrix();
  }

  testkit::FramePump pump;
  CCDirector* director = nullptr;
  CCScene* scene = nullptr;
};

}  // namespace sprite_test

/*
 * Shared fixture and GL getters for the effects tests. openWindow brings up the headless view at a
 * chosen size, empties the GL state cache, gives the view to the shared director and runs an empty
 * scene for one frame, after which tests add nodes to scene and step pump. TearDown ends the
 * director only if openWindow got past its readiness assert, then steps once more. The getters
 * preset -1 so an unwritten query shows up.
 */
#pragma once
// A director on the headless view with a window of a chosen size, running
// one scene, frames on a controlled clock.

#include <gtest/gtest.h>

#include "engine2d.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"

namespace effectstest {

class WindowFixture : public ::testing::Test {
 protected:
  void openWindow(int w, int h) {
    view = testkit::ensureGLView(w, h);
    ASSERT_TRUE(view->isOpenGLReady());
    engine2d::ccGLInvalidateStateCache();
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    glClearColor(0, 0, 0, 1);
    scene = engine2d::CCScene::create();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    pump.step();
  }

  void TearDown() override {
    if (director != nullptr) {
      engine2d::CCDirector::sharedDirector()->end();
      pump.step();
    }
  }

  testkit::FramePump pump;
  engine2d::CCEGLView* view = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
};

inline GLint boundFramebuffer() {
  GLint fbo = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  return fbo;
}

inline std::vector<GLint> viewport() {
  std::vector<GLint> v(4, -1);
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

inline std::vector<GLfloat> clearColour() {
  std::vector<GLfloat> c(4, -1);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, c.data());
  return c;
}

inline std::vector<float> matrix(kmGLEnum mode) {
  kmMat4 m;
  kmGLGetMatrix(mode, &m);
  return std::vector<float>(m.mat, m.mat + 16);
}

}  // namespace effectstest

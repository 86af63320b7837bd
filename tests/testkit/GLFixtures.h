#pragma once
// Fixtures for tests that draw on the shared headless GL view.
//
//   class MyDrawing : public testkit::GLViewFixture {};
//   TEST_F(MyDrawing, ...) { /* `view` is current, 480 x 320 */ }
//
//   class MyScene : public testkit::DirectorGLFixture {};
//   TEST_F(MyScene, ...) { director->runWithScene(s); pump.step(); }
//
// A subclass that extends SetUp calls the base first and stops when it
// failed: `Base::SetUp(); if (HasFatalFailure()) return;`.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/FramePump.h"

namespace testkit {

/// The shared GL view at 480 x 320, current and ready, with the GL state
/// cache forgotten so that no earlier test's state is assumed.
class GLViewFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  engine2d::CCEGLView* view = nullptr;
};

/// The same view handed to the shared director (which then owns it). TearDown
/// ends the director, which deletes the view, and runs one frame so that the
/// director is purged.
class DirectorGLFixture : public GLViewFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  FramePump pump;
  engine2d::CCDirector* director = nullptr;
};

}  // namespace testkit

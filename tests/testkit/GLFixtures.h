#pragma once
// Fixtures for tests that draw on the shared headless GL view.
//
//   class MyDrawing : public testkit::GLViewFixture {};
//   TEST_F(MyDrawing, ...) { /* `view` is current, 480 x 320 */ }
//
//   class MyScene : public testkit::DirectorGLFixture {};
//   TEST_F(MyScene, ...) { director->runWithScene(s); pump.step(); }
//
//   class MyTouches : public testkit::SceneGLFixture {};
//   TEST_F(MyTouches, ...) { scene->addChild(layer); tap(240, 160); }
//
// A subclass that extends SetUp calls the base first and stops when it
// failed: `Base::SetUp(); if (HasFatalFailure()) return;`.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/FramePump.h"
#include "testkit/TouchInput.h"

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

/// The same with the director's 2-D (orthographic) projection.
class Director2DGLFixture : public DirectorGLFixture {
 protected:
  void SetUp() override;
};

/// The director running one empty scene on a 480 x 320 design size (exact
/// fit) over a black clear colour, one frame in. Touches are entered through
/// the view in GL coordinates of the window (y up).
class SceneGLFixture : public DirectorGLFixture {
 protected:
  void SetUp() override;

  void touchBegin(float x, float y, int id = 1) { sendTouch(view, TouchPhase::kBegin, x, y, id); }
  void touchMove(float x, float y, int id = 1) { sendTouch(view, TouchPhase::kMove, x, y, id); }
  void touchEnd(float x, float y, int id = 1) { sendTouch(view, TouchPhase::kEnd, x, y, id); }
  void touchCancel(float x, float y, int id = 1) { sendTouch(view, TouchPhase::kCancel, x, y, id); }
  void tap(float x, float y, int id = 1) { tapAt(view, x, y, id); }

  engine2d::CCScene* scene = nullptr;
};

}  // namespace testkit

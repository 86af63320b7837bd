#pragma once
// A real OpenGL ES 2.0 context for tests (Mesa's llvmpipe, no display needed).
//
//   TEST(MyDrawing, ClearsRed) {
//     engine2d::CCEGLView* view = testkit::ensureGLView();   // 480 x 320
//     ASSERT_TRUE(view->isOpenGLReady());
//     glClearColor(1, 0, 0, 1);
//     glClear(GL_COLOR_BUFFER_BIT);
//     testkit::expectPixel(240, 160, {255, 0, 0, 255});
//   }
//
// The view is the engine's own CCEGLView on SDL's offscreen driver: an EGL
// pbuffer with RGBA8 colour and a 16-bit depth buffer. It is opened once per
// test process and reused; a later call with another size resizes it (the
// context, and so every GL object, is kept).
//
// A test may hand the view to the director (setOpenGLView); the director then
// owns it and drops it when it ends, and the next ensureGLView() opens a new
// one. Do not end() or delete a view the director still holds.

#include "platform/linux/CCEGLView.h"

namespace testkit {

/// Opens the shared view (or takes the open one), gives it a frame of
/// width x height pixels and makes its context current. The frame and design
/// sizes become width x height, the GL viewport covers the whole frame and the
/// scissor test is off; a design resolution set by an earlier test is
/// otherwise left alone (set your own when it matters). Unless
/// SDL_VIDEODRIVER is already set, the offscreen driver is chosen. Check
/// isOpenGLReady() on the result.
engine2d::CCEGLView* ensureGLView(int width = 480, int height = 320);

}  // namespace testkit

#include "testkit/GLTestEnv.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace testkit {

engine2d::CCEGLView* ensureGLView(int width, int height) {
  // Tests draw headless unless the caller chose a driver on purpose.
  setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);

  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
  if (view->makeCurrent()) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Each test starts without an error left pending by an earlier test of
    // the same program (one that ended and remade the view, say), so that
    // a test's own error checks speak only of its own calls.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
  }
  return view;
}

}  // namespace testkit

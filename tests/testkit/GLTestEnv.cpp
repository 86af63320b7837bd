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
  }
  return view;
}

}  // namespace testkit

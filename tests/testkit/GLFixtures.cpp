#include "testkit/GLFixtures.h"

#include "shaders/ccGLStateCache.h"
#include "testkit/GLTestEnv.h"

namespace testkit {

void GLViewFixture::SetUp() {
  view = ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  engine2d::ccGLInvalidateStateCache();
}

void DirectorGLFixture::SetUp() {
  GLViewFixture::SetUp();
  if (HasFatalFailure()) {
    return;
  }
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
}

void DirectorGLFixture::TearDown() {
  engine2d::CCDirector::sharedDirector()->end();
  pump.step();
}

}  // namespace testkit

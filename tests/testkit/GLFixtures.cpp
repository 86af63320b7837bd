/*
 * Builds the drawing fixtures as a chain: the view fixture opens the shared view and forgets the
 * GL state cache, the director fixture hands that view to the shared director, and the 2-D and
 * scene fixtures extend it. Each SetUp runs its base first and returns on a fatal failure, so
 * later steps never touch a view that is not ready.
 */
#include "testkit/GLFixtures.h"

#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLTestEnv.h"

namespace testkit {

void GLViewFixture::SetUp() {
  view = ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  // Earlier tests may have changed GL state behind the cache's back.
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

void Director2DGLFixture::SetUp() {
  DirectorGLFixture::SetUp();
  if (HasFatalFailure()) {
    return;
  }
  director->setProjection(engine2d::kCCDirectorProjection2D);
}

void SceneGLFixture::SetUp() {
  DirectorGLFixture::SetUp();
  if (HasFatalFailure()) {
    return;
  }
  view->setDesignResolutionSize(480, 320, engine2d::kResolutionExactFit);
  glClearColor(0, 0, 0, 1);
  scene = engine2d::CCScene::create();
  ASSERT_NE(scene, nullptr);
  director->runWithScene(scene);
  // One frame so that the scene is actually running when the test starts.
  pump.step();
}

}  // namespace testkit

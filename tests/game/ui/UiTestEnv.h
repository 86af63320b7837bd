#pragma once
// UI framework tests: the headless GL view, the generated images, sheets and
// layouts of tests/data/ui first on the search path, and an autorelease pool
// per test. SceneUiTest also runs the director with one scene on a window of
// the size the test asks for (design size = window size).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "testkit/GLTestEnv.h"

namespace uitest {

inline std::string uiDataDir() { return std::string(FARM_TEST_DATA_DIR) + "/ui/"; }

class UiTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) return;
    engine2d::CCPoolManager::sharedPoolManager()->push();
    savedPaths_ = engine2d::CCFileUtils::sharedFileUtils()->getSearchPaths();
    useUiData();
  }
  /// tests/data/ui first on the search path (again after a director's end,
  /// which drops the file utilities).
  void useUiData() {
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    if (!paths.empty() && paths.front() == uiDataDir()) return;
    paths.insert(paths.begin(), uiDataDir());
    files->setSearchPaths(paths);
  }
  void TearDown() override {
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
  }

 private:
  std::vector<std::string> savedPaths_;
};

/// The director running one scene on a width x height window, 2-D
/// projection (one point is one pixel), one frame in.
class SceneUiTest : public UiTest {
 protected:
  void startScene(int width, int height) {
    useUiData();
    view = testkit::ensureGLView(width, height);
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  engine2d::kResolutionExactFit);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    scene = engine2d::CCScene::create();
    director->runWithScene(scene);
    pump.step();
  }
  void SetUp() override {
    UiTest::SetUp();
    if (HasFatalFailure()) return;
    startScene(1024, 768);
  }
  void TearDown() override {
    if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
    engine2d::CCDirector::sharedDirector()->end();
    pump.step();
    UiTest::TearDown();
  }
  /// Draws the running scene once into the framebuffer.
  void drawScene() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ::kmGLMatrixMode(KM_GL_MODELVIEW);
    ::kmGLPushMatrix();
    ::kmGLLoadIdentity();
    scene->visit();
    ::kmGLPopMatrix();
  }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
};

}  // namespace uitest

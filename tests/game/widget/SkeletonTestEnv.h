#pragma once
// Game skeleton tests: the headless GL view, the generated skeletons of
// tests/data/skeletons on the search path, a fresh skeleton-data cache per
// test, and a callback target that counts its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ext/Shader/TKSkeletonDataManager.h"
#include "engine2d.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "testkit/LogSink.h"

namespace widgettest {

inline std::string skeletonDir() { return std::string(FARM_TEST_DATA_DIR) + "/skeletons/"; }

class SkeletonTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) return;
    engine2d::CCPoolManager::sharedPoolManager()->push();
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    savedPaths_ = files->getSearchPaths();
    std::vector<std::string> paths = savedPaths_;
    paths.insert(paths.begin(), skeletonDir());
    files->setSearchPaths(paths);
  }
  void TearDown() override {
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    TillKeep::TKSkeletonDataManager::purgeShared();
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
  }

 private:
  std::vector<std::string> savedPaths_;
};

/// The same with the director running an empty scene on a 2-D projection
/// (one point is one pixel, origin bottom-left).
class SceneTest : public SkeletonTest {
 protected:
  void SetUp() override {
    SkeletonTest::SetUp();
    if (HasFatalFailure()) return;
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    scene = engine2d::CCScene::create();
    director->runWithScene(scene);
    pump.step();
  }
  void TearDown() override {
    if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
    TillKeep::TKSkeletonDataManager::purgeShared();
    engine2d::CCDirector::sharedDirector()->end();
    pump.step();
    SkeletonTest::TearDown();
  }
  /// Draws what `fn` visits alone, on black, with the director's matrices.
  template <class Fn>
  void drawAlone(Fn fn) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ::kmGLMatrixMode(KM_GL_MODELVIEW);
    ::kmGLPushMatrix();
    ::kmGLLoadIdentity();
    fn();
    ::kmGLPopMatrix();
  }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
};

/// Counts callback runs; `object` is what a CCCallFuncO handed over.
/// Autoreleased: the callbacks retain it.
class CallbackTarget : public engine2d::CCObject {
 public:
  static CallbackTarget& create() {
    auto* t = new CallbackTarget();
    t->autorelease();
    return *t;
  }
  void onDone() { ++calls; }
  void onDoneO(engine2d::CCObject* o) {
    ++calls;
    object = o;
  }
  engine2d::CCCallFunc* func() {
    return engine2d::CCCallFunc::create(this, callfunc_selector(CallbackTarget::onDone));
  }
  engine2d::CCCallFuncO* funcO() {
    return engine2d::CCCallFuncO::create(this, callfuncO_selector(CallbackTarget::onDoneO), this);
  }
  int calls = 0;
  engine2d::CCObject* object = nullptr;
};

/// Advances a skeleton by n frames of dt (the node need not be in a scene).
template <class Skeleton>
void frames(Skeleton* s, int n, float dt) {
  for (int i = 0; i < n; ++i) s->update(dt);
}

inline const char* currentName(spine::CCSkeletonAnimation* s) {
  spTrackEntry* e = s != nullptr ? s->getCurrent(0) : nullptr;
  return e != nullptr ? e->animation->name : "";
}

}  // namespace widgettest

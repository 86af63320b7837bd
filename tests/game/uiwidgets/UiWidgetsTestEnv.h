#pragma once
// Widget tests on the game's drawn resources: the director running one scene
// on a 1024 x 768 window (one point is one pixel), the frame index of
// Resources/, a controlled clock, and a recorder of engine notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ext/TKTextureController.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"
#include "testkit/GLTestEnv.h"

namespace uiwtest {

class SceneTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    if (HasFatalFailure()) return;
    engine2d::CCPoolManager::sharedPoolManager()->push();
    gamekit::useGameResources();
    TillKeep::TKTextureController::shared()->init();
    view = testkit::ensureGLView(1024, 768);
    view->setDesignResolutionSize(1024, 768, engine2d::kResolutionExactFit);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    scene = engine2d::CCScene::create();
    director->runWithScene(scene);
    pump.step();
  }
  void TearDown() override {
    if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
    engine2d::CCDirector::sharedDirector()->end();
    pump.step();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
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
  /// A touch at a point of `node`'s space.
  engine2d::CCTouch* touchAt(engine2d::CCNode* node, const engine2d::CCPoint& p, int id = 1) {
    const engine2d::CCPoint world = node->convertToWorldSpace(p);
    auto* touch = new engine2d::CCTouch();
    touch->autorelease();
    touch->setTouchInfo(id, world.x, 768 - world.y);
    return touch;
  }
  void moveTouch(engine2d::CCTouch* touch, engine2d::CCNode* node, const engine2d::CCPoint& p) {
    const engine2d::CCPoint world = node->convertToWorldSpace(p);
    touch->setTouchInfo(touch->getID(), world.x, 768 - world.y);
  }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
};

/// Records the string objects of one notification name of the engine's
/// centre.
class Notes : public engine2d::CCObject {
 public:
  explicit Notes(const char* name) : name_(name) {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(Notes::onNote), name, nullptr);
  }
  ~Notes() override {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                               name_.c_str());
  }
  void onNote(engine2d::CCObject* o) {
    auto* s = dynamic_cast<engine2d::CCString*>(o);
    seen.push_back(s != nullptr ? s->getCString() : "<?>");
  }
  std::vector<std::string> seen;

 private:
  std::string name_;
};

}  // namespace uiwtest

#include "HudTestEnv.h"

#include "Controller/TKGameObjectManager.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GuiProbe.h"
#include "testkit/GLTestEnv.h"

namespace hudtest {

using namespace engine2d;

void HudTest::SetUp() {
  GLViewFixture::SetUp();
  if (HasFatalFailure()) return;
  CCPoolManager::sharedPoolManager()->push();
  savedPaths_ = CCFileUtils::sharedFileUtils()->getSearchPaths();
  gamekit::useGameResources();
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKGameObjectManager::shared()->reset();
  gamekit::resetGui();
  startScene(1024, 768);
}

void HudTest::startScene(int width, int height) {
  CCEGLView* view = testkit::ensureGLView(width, height);
  view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                kResolutionExactFit);
  director = CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(kCCDirectorProjection2D);
  scene = CCScene::create();
  uiLayer = CCLayer::create();
  scene->addChild(uiLayer);
  director->runWithScene(scene);
  pump.step();
}

TillKeep::Gui* HudTest::showHud() {
  hud = new TillKeep::Gui();
  hud->show(uiLayer);
  return hud;
}

void HudTest::advance(float seconds) {
  const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
  pump.step(steps, 1.0 / 60.0);
}

void HudTest::TearDown() {
  if (hud != nullptr) {
    director->getScheduler()->unscheduleAllForTarget(hud);
    hud->removeFromContainer();
    hud->release();
    hud = nullptr;
  }
  if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
  CCDirector::sharedDirector()->end();
  pump.step();
  CCPoolManager::sharedPoolManager()->pop();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeUnusedTextures();
  CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace hudtest

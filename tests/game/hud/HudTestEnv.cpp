/*
 * Fixture for rendering the HUD. SetUp opens a GL view, loads game resources, resets the database,
 * object manager and GUI probe, reads the English texts, and starts a scene with one UI layer.
 * showHud attaches a Gui to that layer, advance steps the pump at 60 frames a second, and
 * drawAndSave renders the scene into a PNG. TearDown releases the HUD, ends the director, and
 * restores the pool and search paths that SetUp changed.
 */
#include "HudTestEnv.h"

#include <filesystem>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GuiProbe.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

namespace hudtest {

using namespace engine2d;

void HudTest::SetUp() {
  GLViewFixture::SetUp();
  if (HasFatalFailure()) return;
  // Pairs with the pop in TearDown, so objects autoreleased during a test are freed there.
  CCPoolManager::sharedPoolManager()->push();
  // Saved because useGameResources changes the search paths; TearDown puts them back.
  savedPaths_ = CCFileUtils::sharedFileUtils()->getSearchPaths();
  gamekit::useGameResources();
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKGameObjectManager::shared()->reset();
  gamekit::resetGui();
  TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
  startScene(sceneWidth, sceneHeight);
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

std::string HudTest::drawAndSave(const std::string& name) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ::kmGLMatrixMode(KM_GL_MODELVIEW);
  ::kmGLPushMatrix();
  ::kmGLLoadIdentity();
  scene->visit();
  ::kmGLPopMatrix();
  std::error_code ec;
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR, ec);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
  testkit::writePng(path, sceneWidth, sceneHeight,
                    testkit::readPixels(0, 0, sceneWidth, sceneHeight));
  return path;
}

void HudTest::advance(float seconds) {
  // Rounds to the nearest frame: 0.5 s gives 30 steps, and 0.01 s gives 0.6 + 0.5, cut to 1.
  const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
  pump.step(steps, 1.0 / 60.0);
}

void HudTest::TearDown() {
  if (hud != nullptr) {
    // Unscheduled before release, so no timer fires on a HUD that is gone.
    director->getScheduler()->unscheduleAllForTarget(hud);
    hud->removeFromContainer();
    hud->release();
    hud = nullptr;
  }
  if (scene != nullptr) scene->removeAllChildrenWithCleanup(true);
  // The step after end lets the director finish ending before the pool is popped.
  CCDirector::sharedDirector()->end();
  pump.step();
  CCPoolManager::sharedPoolManager()->pop();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeUnusedTextures();
  CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace hudtest

#include "StageTestEnv.h"

#include "gamekit/PopupKit.h"

#include "Controller/TKGameController.h"
#include "Controller/TKInputController.h"
#include "Ext/TKConfirmLayer.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLTestEnv.h"

namespace stagetest {

void StageTest::start(int w, int h) {
  width = w;
  height = h;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  gamekit::useGameResources();
  gamekit::resetGameController();
  view = testkit::ensureGLView(w, h);
  ASSERT_TRUE(view->isOpenGLReady());
  engine2d::ccGLInvalidateStateCache();  // a new context binds nothing yet
  view->setDesignResolutionSize(static_cast<float>(w), static_cast<float>(h),
                                engine2d::kResolutionExactFit);
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  // The game's own scene first (the one UIUtil falls back on): making it
  // later would hand its layers to the controller instead of these.
  gamekit::gameSceneLayer();
  game = TillKeep::TKGameScene::create();
  ASSERT_NE(nullptr, game);
  stage = game->getStageLayer();
  viewport = game->getmapViewLayer();
  ui = game->getUILayer();
  engine2d::CCScene* scene = engine2d::CCScene::create();
  scene->addChild(game, 0, TillKeep::TKGameScene::kRootLayerTag);
  gamekit::useGameScene(scene);
  director->runWithScene(scene);
  pump.step();
  // The farm built on entering asks the game server for the user data;
  // there is none here, and the error dialog would cover the stage.
  gamekit::resetPopupManager();
  pump.step();
}

void StageTest::TearDown() {
  // The farm's commands find no game server here; the error dialog they
  // raise lives in this scene and this GL context: it goes with them.
  gamekit::resetPopupManager();
  TillKeep::TKConfirmLayer::shared()->purgePopup();
  TillKeep::TKInputController* input = TillKeep::TKInputController::shared();
  if (game != nullptr) {
    input->removeStandardTouchEnabledLayer(viewport);
    input->removeStandardTouchEnabledLayer(stage);
    input->removeStandardTouchEnabledLayer(ui);
  }
  director->end();
  pump.step();
  gamekit::resetContainers();
  gamekit::resetGameController();
  TillKeep::TKGameController::shared()->setLoadingWorld(false);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

void StageTest::touchDown(int id, float x, float y) { view->handleTouchesBegin(1, &id, &x, &y); }
void StageTest::touchMove(int id, float x, float y) { view->handleTouchesMove(1, &id, &x, &y); }
void StageTest::touchUp(int id, float x, float y) { view->handleTouchesEnd(1, &id, &x, &y); }

}  // namespace stagetest

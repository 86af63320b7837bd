#pragma once
// Set-up of the decoration, obstacle and expansion tests: the game's
// configuration and the real stage (IsoTest), a fresh player, the link and
// wall managers emptied, and makers of map objects on the player's list.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../iso/IsoTestEnv.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKDecoration.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKExpanedWallController.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "gamekit/ControllerState.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RecordingAudioPlayer.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/doubles/DecoDialogs.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

namespace decotest {

/// A rectangle as "x,y,w,h" for comparisons.
inline std::string rectText(const TillKeep::TKRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

const int kFence = 290001;      // red fence, joinable
const int kRoad = 290003;       // stone path, joinable
const int kLetterBox = 230070;  // plain 1 x 1 decoration

inline TillKeep::TKPlayer* me() {
  return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
}
inline TillKeep::TKGameSession* session() {
  return TillKeep::TKGameObjectManager::shared()->getSession();
}
inline TillKeep::TKTile* tile(int x, int y) {
  return TillKeep::TKTileManager::shared()->getTile(x, y, 1);
}

class DecoTest : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKGameObjectManager::shared()->reset();
    TillKeep::TKIsoDecLinkController::shared()->stop();
    TillKeep::TKExpanedWallController::shared()->dispose();
    TillKeep::TKExpandArchManager::shared()->stop();
    TillKeep::TKTileManager::shared()->disposeGrid();
    gamekit::resetFeatureManagers();
    gamekit::resetDecoDialogs();
    gamekit::resetClickTips();
    gamekit::resetScrollingTexts();
    gamekit::clearPlayedEffects();
    TillKeep::TKIsoDecoration::resetTickCounts();
    me()->level = 30;
    session()->setLoadGameData(engine2d::CCDictionary::create());  // empty packages
    holder = engine2d::CCNode::create();
    holder->retain();
    // As if on the running scene: actions and skeletons advance.
    holder->onEnter();
  }
  void TearDown() override {
    holder->removeAllChildrenWithCleanup(true);
    holder->onExit();
    holder->release();
    gamekit::resetDecoDialogs();
    gamekit::resetPopupManager();
    gamekit::useRealClickTips();
    TillKeep::TKIsoDecLinkController::shared()->stop();
    TillKeep::TKExpanedWallController::shared()->dispose();
    TillKeep::TKExpandArchManager::shared()->stop();
    TillKeep::TKTileManager::shared()->disposeGrid();
    gamekit::resetGameController();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    IsoTest::TearDown();
  }

  /// A decoration model of `itemId` at (x, y) on the player's list.
  TillKeep::TKDecoration* decorationModel(int itemId, int x, int y, int dataId = 0) {
    TillKeep::TKDecoration* model = TillKeep::TKDecoration::create();
    model->itemId = itemId;
    model->isoX = x;
    model->isoY = y;
    model->dataId = dataId != 0 ? dataId : ++nextDataId;
    model->buildingRow = TillKeep::TKModelRows::building(itemId);
    me()->entityList->addObject(model);
    return model;
  }
  /// The view of a decoration placed at (x, y), its look built, held by the
  /// test's node.
  TillKeep::TKIsoDecoration* place(int itemId, int x, int y, int dataId = 0) {
    TillKeep::TKIsoDecoration* view = TillKeep::TKIsoDecoration::create();
    view->initData(decorationModel(itemId, x, y, dataId));
    view->initSkin();
    holder->addChild(view);
    return view;
  }

  engine2d::CCNode* holder = nullptr;
  int nextDataId = 500;
};

/// Dialogs drawn in a 960 x 640 window for screenshots: a grass-green scene
/// with the popup container (2400) on top. `releaseDialogs` lets a test give
/// its dialogs up before the window goes.
class DialogScreenTest : public DecoTest {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    view = testkit::ensureGLView(960, 640);
    ASSERT_TRUE(view->isOpenGLReady());
    view->setDesignResolutionSize(960, 640, engine2d::kResolutionExactFit);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    scene = engine2d::CCScene::create();
    scene->addChild(engine2d::CCLayerColor::create(engine2d::ccc4(120, 170, 90, 255)));
    popups = engine2d::CCNode::create();
    scene->addChild(popups, 5);
    gamekit::setContainer(2400, popups);
    gamekit::resetPopupManager();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    releaseDialogs();
    gamekit::resetContainers();
    director->end();
    pump.step();
    DecoTest::TearDown();
  }
  virtual void releaseDialogs() {}
  // The popup manager of this program took its size before the window
  // existed: the dialog is fitted to the window here.
  void fit(TillKeep::TKPopup* dialog) {
    const float scale = 960.0f / 1024.0f;
    dialog->setScale(scale);
    dialog->setPosition(engine2d::CCPoint(0, (640 - 768 * scale) / 2));
  }
  std::string shoot(const char* tag) {
    if (director->getRunningScene() == nullptr) director->runWithScene(scene);
    pump.step(30);
    const std::string path = testkit::dumpFramebuffer(tag);
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }

  testkit::FramePump pump;
  engine2d::CCEGLView* view = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  engine2d::CCNode* popups = nullptr;
};

}  // namespace decotest

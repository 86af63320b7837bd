#pragma once
// Set-up of the tutorial tests: the game's configuration, the controller's
// stage with nothing on it and the tile grid empty; map objects of any item
// id placed with building rows of their own.

#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/GLTestEnv.h"

namespace tutorialtest {

inline TillKeep::TKGameSession* session() {
  return TillKeep::TKGameObjectManager::shared()->getSession();
}

/// A building row of w x h cells, kept alive by the test's pool.
inline TillKeep::TKBuildingDefault* buildingRow(int w, int h) {
  struct Row : TillKeep::TKBuildingDefault {};
  auto* row = new Row();
  row->autorelease();
  row->gridWidth = w;
  row->gridHeight = h;
  return row;
}

class PlainView : public TillKeep::TKIsoEntity {
 public:
  static PlainView* create() {
    auto* view = new PlainView();
    view->init();
    view->autorelease();
    view->setClassName("PlainView");
    return view;
  }
};

/// A map object of `itemId` on (x, y), w x h cells, in `state`, added to the
/// stage's building layer.
inline TillKeep::TKIsoEntity* place(int itemId, int x, int y, int w, int h,
                                    TillKeep::TKEntity::BuildingState state =
                                        TillKeep::TKEntity::kWaitingToProduce) {
  TillKeep::TKEntity* m = TillKeep::TKEntity::create();
  m->isoX = x;
  m->isoY = y;
  m->itemId = itemId;
  m->buildingRow = buildingRow(w, h);
  m->buildingRow->retain();  // the model does not own its row
  PlainView* view = PlainView::create();
  view->initData(m);
  m->buildState = state;
  gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
  return view;
}

class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    gamekit::isoStage();
    gamekit::resetGameController();
    gamekit::resetIsoStage();
    TillKeep::TKTileManager::shared()->disposeGrid();
    session()->useGuide1 = 0;
  }
  void TearDown() override {
    gamekit::resetIsoStage();
    TillKeep::TKTileManager::shared()->disposeGrid();
    session()->useGuide1 = 0;
  }
};

}  // namespace tutorialtest

#pragma once
// Set-up of the map-object view tests: the game's configuration, the
// controller's stage double with everything in view, the tile grid empty
// and the lazy-skin switch as found; views of a kind made for the test with
// footprint rows of their own.

#include <gtest/gtest.h>

#include <string>

#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Iso/TKIsoEntity.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"

namespace isotest {

/// A map-object kind that counts its skin builds and draws.
class CountingView : public TillKeep::TKIsoEntity {
 public:
  static CountingView* create() {
    auto* view = new CountingView();
    view->init();
    view->autorelease();
    view->setClassName("CountingView");
    return view;
  }
  void initSkin() override {
    ++skins;
    TKIsoEntity::initSkin();
  }
  void draw() override {
    ++draws;
    TKIsoEntity::draw();
  }
  int skins = 0;
  int draws = 0;
};

/// A building row of w x h cells (autoreleased; the model does not own it,
/// so the test keeps it).
inline TillKeep::TKBuildingDefault* buildingRow(int w, int h) {
  struct Row : TillKeep::TKBuildingDefault {};
  auto* row = new Row();
  row->autorelease();
  row->gridWidth = w;
  row->gridHeight = h;
  return row;
}

inline TillKeep::TKGarbageDefault* garbageRow(int w, int h) {
  struct Row : TillKeep::TKGarbageDefault {};
  auto* row = new Row();
  row->autorelease();
  row->gridWidth = w;
  row->gridHeight = h;
  return row;
}

/// A model on (x, y) with that building row.
inline TillKeep::TKEntity* model(int x, int y, TillKeep::TKBuildingDefault* row,
                                 const std::string& direction = "") {
  TillKeep::TKEntity* m = TillKeep::TKEntity::create();
  m->isoX = x;
  m->isoY = y;
  m->buildingRow = row;
  m->direction = direction;
  return m;
}

class IsoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    gamekit::isoStage();  // the game scene is made: its stage becomes the controller's
    gamekit::resetGameController();
    gamekit::resetIsoStage();
    savedLazy = TillKeep::TKGlobalData::shared()->lazyInit;
  }
  void TearDown() override {
    gamekit::resetIsoStage();
    TillKeep::TKGlobalData::shared()->lazyInit = savedLazy;
  }
  bool savedLazy = false;
};

}  // namespace isotest

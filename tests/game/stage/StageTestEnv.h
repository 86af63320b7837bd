#pragma once
// A fresh game scene layer (stage, viewport, interface layer) running on the
// director in a headless GL view, for the stage, viewport, interface and
// scenery tests. The game's resources; the frames run on a FramePump.

#include <gtest/gtest.h>

#include "Ext/TKViewport.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKGameUILayer.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "testkit/FramePump.h"

namespace stagetest {

class StageTest : public ::testing::Test {
 protected:
  void SetUp() override { start(1024, 768); }
  void TearDown() override;
  /// Opens the view at that size and runs a new game scene layer.
  void start(int width, int height);
  void frames(int n, double dt = 1.0 / 60.0) { pump.step(n, dt); }

  /// Touches through the GL view's entries (window pixels, y down).
  void touchDown(int id, float x, float y);
  void touchMove(int id, float x, float y);
  void touchUp(int id, float x, float y);

  TillKeep::TKGameScene* game = nullptr;
  TillKeep::TKGameIsoStageLayer* stage = nullptr;
  TillKeep::TKViewport* viewport = nullptr;
  TillKeep::TKGameUILayer* ui = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCEGLView* view = nullptr;
  testkit::FramePump pump;
  int width = 0, height = 0;
};

}  // namespace stagetest

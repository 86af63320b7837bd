#pragma once
// Helpers of the layer and menu tests: a director running one scene on the
// 480 x 320 view, and touches entered through the GL view the way the window
// system enters them (view coordinates: origin top left, y down).

#include <gtest/gtest.h>

#include "engine2d.h"
#include "testkit/GLFixtures.h"

namespace layertest {

class SceneFixture : public testkit::DirectorGLFixture {
 protected:
  void SetUp() override {
    DirectorGLFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    view->setDesignResolutionSize(480, 320, engine2d::kResolutionExactFit);
    glClearColor(0, 0, 0, 1);
    scene = engine2d::CCScene::create();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    pump.step();
  }

  // One touch, in GL coordinates of the 480 x 320 window (y up).
  void touchBegin(float x, float y, int id = 1) { send(0, x, y, id); }
  void touchMove(float x, float y, int id = 1) { send(1, x, y, id); }
  void touchEnd(float x, float y, int id = 1) { send(2, x, y, id); }
  void touchCancel(float x, float y, int id = 1) { send(3, x, y, id); }
  void tap(float x, float y) {
    touchBegin(x, y);
    touchEnd(x, y);
  }

  engine2d::CCScene* scene = nullptr;

 private:
  void send(int phase, float x, float y, int id) {
    float vx = x;
    float vy = 320.0f - y;
    switch (phase) {
      case 0:
        view->handleTouchesBegin(1, &id, &vx, &vy);
        break;
      case 1:
        view->handleTouchesMove(1, &id, &vx, &vy);
        break;
      case 2:
        view->handleTouchesEnd(1, &id, &vx, &vy);
        break;
      default:
        view->handleTouchesCancel(1, &id, &vx, &vy);
        break;
    }
  }
};

}  // namespace layertest

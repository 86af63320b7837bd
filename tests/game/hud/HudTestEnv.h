#pragma once
// HUD tests: the game's resources (the generated "gui.ccbi" and the art),
// the director running one scene on a headless window, and a HUD of the
// test's own (not the process's singleton) shown in a layer of that scene.
#include <gtest/gtest.h>

#include "View/Dlg/Hud/Gui.h"
#include "engine2d.h"
#include "testkit/FramePump.h"
#include "testkit/GLFixtures.h"

namespace hudtest {

class HudTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override;
  /// The window the scene runs on (the design size).
  int sceneWidth = 1024;
  int sceneHeight = 768;
  /// Draws the running scene into the framebuffer and writes it as a PNG
  /// under the test output directory; answers the file's path.
  std::string drawAndSave(const std::string& name);
  void TearDown() override;
  /// Runs a scene on a width x height window (design size = window size).
  void startScene(int width, int height);
  /// A new HUD shown in a layer of the running scene.
  TillKeep::Gui* showHud();
  engine2d::CCNode* member(const char* name) { return hud->getMember(name); }
  /// Runs the scheduler and actions for `seconds` in steps of 1/60 s.
  void advance(float seconds);

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  engine2d::CCLayer* uiLayer = nullptr;
  TillKeep::Gui* hud = nullptr;

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace hudtest

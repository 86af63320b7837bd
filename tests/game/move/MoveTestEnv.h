#pragma once
// A fresh game scene (stage, viewport, interface layer) in a headless GL view
// with deterministic frames, map objects of any footprint, and (for the
// server tests) the local game server with a logged-in farm.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Model/TKEntity.h"
#include "Util/TKRect.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKGameUILayer.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/doubles/TKIsoEntity.h"
#include "testkit/FramePump.h"

namespace movetest {

/// A movable map object of a chosen footprint, optionally linked; its model
/// is bound (with the catalogue row of `itemId` when there is one).
class Footprint : public gamekit::RecordingView {
 public:
  static Footprint* make(int x, int y, int w, int h, int itemId = 0, bool linked = false);
  void getIsoRect(TillKeep::TKRect& rect) override;
  bool canMove() override { return movable; }
  bool isLinkIso() override { return linked; }
  int w = 1, h = 1;
  bool linked = false;
  bool movable = true;
};

class MoveTest : public ::testing::Test {
 protected:
  void SetUp() override { start(1024, 768); }
  void TearDown() override;
  void start(int width, int height);
  void frames(int n, double dt = 1.0 / 60.0) { pump.step(n, dt); }
  /// Touches through the GL view (window pixels, y down).
  void touchDown(float x, float y);
  void touchMove(float x, float y);
  void touchUp(float x, float y);
  /// The window pixel (y down) over the middle of cell (x, y).
  engine2d::CCPoint windowPointOfCell(int x, int y);
  /// Makes this scene's stage, interface layer and viewport the game
  /// controller's.
  void claimController();
  /// Puts `view` on the building layer and claims its tiles.
  void place(TillKeep::TKIsoEntity* view);

  TillKeep::TKGameScene* game = nullptr;
  TillKeep::TKGameIsoStageLayer* stage = nullptr;
  TillKeep::TKGameUILayer* ui = nullptr;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCEGLView* view = nullptr;
  testkit::FramePump pump;
  int width = 0, height = 0;
};

/// The same scene with the local game server and a farm logged in (the
/// seed farm: three 2x2 plots at (20,20), (23,20), (26,20), 1200 coins).
class ServerMoveTest : public MoveTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Logs `uid` in and loads its farm into the models; false on failure.
  bool login(const std::string& uid);
  /// Buys `itemId` onto cell (x, y) as the shop's drop does, shown at once;
  /// null for an item the panel cannot make.
  TillKeep::TKIsoEntity* buy(int itemId, int x, int y);
  /// Pumps frames until every purchase sent has its answer; false on time-out.
  bool answered();
  /// The parameters (name and value as text, in order, after the
  /// protocol's own) of every command of that name the server read.
  using Params = std::vector<std::pair<std::string, std::string>>;
  std::vector<Params> sent(const std::string& name);
  /// Commands the server ran, by name.
  int commandsRun(const std::string& name) { return commandsSeen(name); }
  /// The value of `key` of the farm entry `dataid` as the server keeps it
  /// ("" when there is none).
  std::string serverEntry(int dataid, const std::string& key);
  /// The server's command log ("name status code" per line), for failure
  /// messages.
  std::string commandLog();
  /// Sets `key` of the farm entry `dataid` as the server keeps it.
  void setServerEntry(int dataid, const std::string& key, const std::string& value);
  /// The server's value of a login key ("coin", "points").
  std::string serverLogin(const std::string& key);
  /// Sets a login key ("coin", "points", "level") as the server keeps it.
  void setServerLogin(const std::string& key, const std::string& value);

  int gameuid = 0;
};

}  // namespace movetest

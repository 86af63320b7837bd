#pragma once
// A test of the game as it runs for a player: the GL view and the director
// at the test's window size, the game's resources, a local game server as the game's
// server, and frames pumped in real time until something holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "testkit/FramePump.h"

namespace gamekit {

class LiveGameTest : public ::testing::Test {
 protected:
  /// The view (`width` x `height`), the director and the game's globals set
  /// up afresh, the server started with `options` and made the game's server.
  void startLiveGame(const FarmServer::Options& options, int width, int height);
  void TearDown() override;
  /// Frames until `done` holds (the server answers in real time); false
  /// after `seconds`.
  bool framesUntil(const std::function<bool()>& done, int seconds = 60, int sleepMs = 5);
  bool inGameScene();
  /// The game started as a player starts it: the loading scene, run by the
  /// director, logs in through the channel as `uid` and loads the farm;
  /// true once the game scene runs, false after `seconds`.
  bool enterGameAs(const std::string& uid, int seconds = 60);

  FarmServer server;
  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
};

}  // namespace gamekit

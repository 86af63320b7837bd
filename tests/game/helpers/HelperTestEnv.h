#pragma once
// Set-up of the UI and game helper tests: a small configuration document with the
// rows the helpers look up (footprints, reward items, a decoration and a
// building with a cash price), a fresh player and session, and every
// recording double back at its start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "testkit/FramePump.h"

namespace helpertest {

/// Building rows by footprint: "<w>,<h>" of the "grid" column.
constexpr int kBuilding1x1 = 240001;
constexpr int kBuilding2x2 = 220001;
constexpr int kBuilding3x2 = 221001;
constexpr int kBuilding1x3 = 221002;
constexpr int kBuilding4x4 = 250001;
/// A garbage row of 2 x 1 and an activity garbage row of 1 x 2.
constexpr int kGarbage2x1 = 600002;
constexpr int kActivityGarbage1x2 = 610001;
/// A decoration the shop does not sell (in_store -1), 2 x 2.
constexpr int kHiddenDecoration = 230001;
/// A building whose cash_cost is 14.
constexpr int kCashBuilding = 260001;

extern const char* const kDocument;

class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
};

/// The configuration and session of HelperTest, plus the headless GL view
/// handed to the director, which runs the game scene double (design size =
/// window size, 2-D projection); images, the bitmap font and the particle
/// effect come from tests/data/helpers/ first.
class HelperSceneTest : public HelperTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Ends the running director and starts it again on a window of that size.
  void restartAt(int width, int height);
  /// A touch at (x, y) in GL coordinates of the window (autoreleased).
  engine2d::CCTouch* touchAt(float x, float y);
  /// `n` frames of `dt` seconds.
  void frames(int n, double dt = 1.0 / 60.0) { pump.step(n, dt); }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  int height = 320;

 private:
  void start(int width, int height);
  std::vector<std::string> savedPaths_;
};

}  // namespace helpertest

#pragma once
// Set-up of the UI and game helper tests: a small configuration document with the
// rows the helpers look up (footprints, reward items, a decoration and a
// building with a cash price), a fresh player and session, and every
// recording double back at its start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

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

}  // namespace helpertest

#pragma once
// Set-up shared by the world tests: the demo configuration, a server clock
// the test moves, and the doubles of the controller back at their defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/doubles/TKIsoEntity.h"

namespace worldtest {

/// The time every world test starts at (server seconds).
constexpr long long kNow = 2000000000;

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gamekit::useGameResources();
    gamekit::resetGameController();
    gamekit::resetViewCalls();
    TillKeep::TKGameObjectManager::shared()->reset();
    clock = std::make_unique<gamekit::ScopedDeviceTime>(kNow);
  }
  void TearDown() override {
    clock.reset();
    gamekit::resetGameController();
  }
  TillKeep::TKPlayer* activePlayer() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

/// A dictionary of text values.
inline engine2d::CCDictionary* texts(
    std::initializer_list<std::pair<const char*, std::string>> values) {
  engine2d::CCDictionary* dict = engine2d::CCDictionary::create();
  for (const auto& kv : values) {
    dict->setObject(engine2d::CCString::create(kv.second), kv.first);
  }
  return dict;
}

/// The world fixture as the reply converter gives it (autoreleased).
engine2d::CCDictionary* loadWorldFixture();

}  // namespace worldtest

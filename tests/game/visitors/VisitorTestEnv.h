#pragma once
// Set-up of the visitor tests: the game's configuration and stage, a fresh
// player and session, the visitor manager's shared state back at its start
// and the order dialogs' doubles cleared; the device clock held still so
// cool-downs and the banker's stay are exact. Walks and trips are run by
// stepping the director's scheduler (actions and one-shot timers).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Iso/TKIsoTruck.h"
#include "engine2d.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/GameEnv.h"

namespace visitortest {

class VisitorTest : public isotest::IsoTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKNpcManager* manager() { return TillKeep::TKNpcManager::shared(); }

  /// Makes the session's visitor-order list hold one order.
  TillKeep::TKUserOrder* giveVisitorOrder(const std::string& input, const std::string& output,
                                          int coolTime, int dataId = 1);
  /// The visitors of a type ("ORDER_NPC", ...) on the building layer.
  std::vector<TillKeep::TKIsoPlayerNpc*> visitors(const std::string& type);
  TillKeep::TKIsoTruck* truckOnStage();
  /// Runs the scheduler for `seconds` in steps of 0.1 s (the device clock
  /// moves along), the building layer's views awake.
  void run(float seconds);
  /// Lets a view's actions and timers run (it is not in a running scene).
  void wake(engine2d::CCNode* node);
  /// Runs the reward flights of the flight layer (2500) to their ends.
  void landFlights();

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

}  // namespace visitortest

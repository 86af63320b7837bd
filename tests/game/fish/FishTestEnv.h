#pragma once
// Fishpond tests: the ponds placed on the real stage by the fish controller,
// the ponds' and fishes' random numbers from a seeded generator (or a fixed
// list), the game clock held still, and helpers that cast the bait and run
// frames of the scheduler.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoFish.h"
#include "View/Iso/TKIsoFishpond.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/GLTestEnv.h"

namespace fishtest {

/// Random numbers for the ponds: the queued ones first, then the seeded
/// generator's.
struct RandomFeed {
  std::mt19937 gen{20261213u};
  std::deque<int> queued;
  int next() {
    if (!queued.empty()) {
      const int v = queued.front();
      queued.pop_front();
      return v;
    }
    return static_cast<int>(gen() % (static_cast<unsigned>(RAND_MAX) + 1u));
  }
};

/// The ponds on the stage's building layer, in child order.
inline std::vector<TillKeep::TKIsoFishpond*> pondsOnStage() {
  std::vector<TillKeep::TKIsoFishpond*> ponds;
  engine2d::CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* pond = dynamic_cast<TillKeep::TKIsoFishpond*>(children->objectAtIndex(i))) {
      ponds.push_back(pond);
    }
  }
  return ponds;
}

inline TillKeep::TKIsoFishpond* pondOnStage(int id) {
  for (TillKeep::TKIsoFishpond* pond : pondsOnStage()) {
    if (pond->getModel() != nullptr && pond->getModel()->itemId == id) return pond;
  }
  return nullptr;
}

/// Runs `seconds` of frames (1/60 s each) of the director's scheduler.
inline void run(float seconds) {
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) {
    engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
  }
}

/// Frames until `done` holds (at most `seconds`); true when it held.
template <class F>
bool runUntil(F done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    if (done()) return true;
    engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
  }
  return done();
}

/// The bait tool of the tap menu in the finger, over `pond`, the finger at
/// `offset` from the pond's origin; then the pond feels it.
inline void castBait(TillKeep::TKIsoFishpond* pond,
                     engine2d::CCPoint offset = engine2d::CCPoint(0, -64)) {
  TillKeep::GameTool* bait = TillKeep::GameTool::create();
  bait->kind = TillKeep::TKIsoFishpond::kBaitTool;
  bait->item = TillKeep::TKModelRows::item(TillKeep::TKIsoFishpond::kBaitItem);
  TillKeep::CursorController::shared()->setCurrentTool(bait);
  gamekit::isoStage()->setLastTouchPos(pond->convertToWorldSpace(offset));
  pond->onFingerOver();
}

/// The rod node in the cursor container, or null.
inline engine2d::CCNode* rodNode() {
  engine2d::CCNode* container = TillKeep::UIUtil::getContainerByTag(2600);
  return container != nullptr ? container->getChildByTag(2601) : nullptr;
}

/// Puts the rod's line end (its sprite's position) at `pondPoint` of the pond.
inline void holdRodAt(TillKeep::TKIsoFishpond* pond, engine2d::CCPoint pondPoint) {
  engine2d::CCNode* rod = rodNode();
  if (rod == nullptr) return;
  engine2d::CCNode* sprite = rod->getChildByTag(24);
  const engine2d::CCPoint world = pond->convertToWorldSpace(pondPoint);
  const engine2d::CCPoint inParent = rod->getParent()->convertToNodeSpace(world);
  const engine2d::CCPoint tip = sprite != nullptr ? sprite->getPosition() : engine2d::CCPoint(0, 0);
  rod->setPosition(inParent -
                   engine2d::CCPoint(tip.x * rod->getScaleX(), tip.y * rod->getScaleY()));
}

class FishTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the fish skeletons
    gamekit::useGameResources();
    gamekit::isoStage();
    gamekit::resetIsoStage();
    clock.reset(new gamekit::ScopedDeviceTime(kNow));
    TillKeep::TKFishController::shared()->reset();
    TillKeep::TKFishController::setRandomSource([this] { return feed.next(); });
    TillKeep::TKPlayer* me = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
    savedLevel = me->level;
    me->level = 10;
  }
  void TearDown() override {
    for (TillKeep::TKIsoFishpond* pond : pondsOnStage()) {
      if (pond->isRunning()) pond->onExit();
    }
    gamekit::resetIsoStage();
    TillKeep::CursorController::shared()->removeCursor();
    TillKeep::TKFishController::setRandomSource(nullptr);
    TillKeep::TKFishController::shared()->reset();
    TillKeep::TKGameObjectManager::shared()->getActivePlayer()->level = savedLevel;
    clock.reset();
  }

  /// One pond placed by the controller, running (its actions and updates
  /// go with the scheduler).
  TillKeep::TKIsoFishpond* placePond(int id, int plantTime, bool locked = false) {
    TillKeep::TKFishController::shared()->addFishpondById(id, plantTime, locked);
    TillKeep::TKIsoFishpond* pond = pondOnStage(id);
    if (pond != nullptr) pond->onEnter();
    return pond;
  }

  static constexpr int kNow = 2000000000;
  static constexpr int kCd = 3600;
  RandomFeed feed;
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  int savedLevel = 0;
};

}  // namespace fishtest

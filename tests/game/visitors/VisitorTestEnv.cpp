/*
 * Implements the visitor test fixture. SetUp puts the shared singletons and test doubles back at
 * their start and holds the device clock at a fixed time; TearDown clears the same state again and
 * also resets the stage, the net controller and the game controller. The helpers find visitors and
 * trucks among the building layer's children. Time is driven by stepping the director's scheduler
 * directly, waking nodes each step.
 */
#include "VisitorTestEnv.h"

#include "Util/Net/TKNetController.h"
#include "gamekit/ConfirmKit.h"

#include "Controller/TKGameController.h"
#include "Util/UIUtil.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/ServiceDialogs.h"
#include "gamekit/GiftState.h"
#include "gamekit/ActivityKit.h"
#include "gamekit/doubles/VisitorDialogs.h"
#include "testkit/GLTestEnv.h"

using namespace engine2d;
using namespace TillKeep;

namespace visitortest {

namespace {
// Called by both SetUp and TearDown, so each case begins and ends with the manager stopped, its
// flags false, no order building and an empty truck reward order.
void resetManager() {
  TKNpcManager* m = TKNpcManager::shared();
  m->stop();
  m->setisLeaving(false);
  m->setcanGetReward(false);
  m->settruckRewardData(TKUserOrder::create());
  m->setGiveThankData(false);
  m->setBankerIsInit(false);
  m->setIsFirstTruck(false);
  m->setorderBuilding(nullptr);
}
}  // namespace

void VisitorTest::SetUp() {
  IsoTest::SetUp();
  ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
  // The clock starts at a fixed device time; run() is the only helper here that moves it on.
  clock.reset(new gamekit::ScopedDeviceTime(2000000000));
  TKGameObjectManager::shared()->reset();
  gamekit::resetVisitorDialogs();
  gamekit::resetTKGlobalActivityController();
  gamekit::resetTKGiftController();
  gamekit::resetServiceDialogs();
  gamekit::resetFeatureManagers();
  gamekit::resetPopupManager();
  gamekit::resetConfirmLayer();
  resetManager();
}

void VisitorTest::TearDown() {
  resetManager();
  gamekit::resetIsoStage();
  gamekit::resetVisitorDialogs();
  gamekit::resetTKGlobalActivityController();
  gamekit::resetTKGiftController();
  gamekit::resetServiceDialogs();
  gamekit::resetFeatureManagers();
  gamekit::resetPopupManager();
  gamekit::resetConfirmLayer();
  // Commands a case sent have no server to answer them: their failures
  // must not reach the next case.
  TillKeep::TKNetController::purgeShared();
  TKGameController::shared()->setNeighbor(nullptr);
  TKGameController::shared()->setPetMessageArr(nullptr);
  TKGameObjectManager::shared()->reset();
  clock.reset();
  IsoTest::TearDown();
}

TKUserOrder* VisitorTest::giveVisitorOrder(const std::string& input, const std::string& output,
                                           int coolTime, int dataId) {
  TKGameSession* s = session();
  // The list is made lazily and retained once, so it outlives the autorelease pool; later calls
  // reuse it and clear it, so it only ever holds the newest order.
  if (s->npcOrderList == nullptr) {
    s->npcOrderList = CCArray::create();
    s->npcOrderList->retain();
  }
  s->npcOrderList->removeAllObjects();
  TKUserOrder* order = TKUserOrder::create();
  order->dataId = dataId;
  order->orderType = 2;
  order->orderInput = input;
  order->orderOutput = output;
  order->coolTime = coolTime;
  s->npcOrderList->addObject(order);
  return order;
}

std::vector<TKIsoPlayerNpc*> VisitorTest::visitors(const std::string& type) {
  std::vector<TKIsoPlayerNpc*> out;
  CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren();
  // A layer with no children may return null, which the loop condition guards.
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* npc = dynamic_cast<TKIsoPlayerNpc*>(children->objectAtIndex(i));
    // Views without a model are skipped; the type must match exactly.
    if (npc != nullptr && npc->getNpcModel() != nullptr && npc->getNpcModel()->type == type) {
      out.push_back(npc);
    }
  }
  return out;
}

TKIsoTruck* VisitorTest::truckOnStage() {
  CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    // Returns the first truck in child order, or null if none is on the layer.
    if (auto* truck = dynamic_cast<TKIsoTruck*>(children->objectAtIndex(i))) return truck;
  }
  return nullptr;
}

void VisitorTest::wake(CCNode* node) {
  CCDirector::sharedDirector()->getActionManager()->resumeTarget(node);
  CCDirector::sharedDirector()->getScheduler()->resumeTarget(node);
}

void VisitorTest::landFlights() {
  // 300 frames of 1/60 s give five seconds; the icons under tag 2500 are woken every frame so
  // flights that start mid-loop also run.
  for (int i = 0; i < 300; ++i) {
    if (CCNode* loot = UIUtil::getContainerByTag(2500)) {
      if (CCArray* icons = loot->getChildren()) {
        for (unsigned int k = 0; k < icons->count(); ++k) {
          wake(static_cast<CCNode*>(icons->objectAtIndex(k)));
        }
      }
    }
    CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
  }
}

void VisitorTest::run(float seconds) {
  // Rounded to the nearest step: run(2.5) gives 25 steps and run(0.04) gives none.
  const int steps = static_cast<int>(seconds * 10 + 0.5f);
  for (int i = 0; i < steps; ++i) {
    // The clock moves one second at steps 0, 10, 20…, so run(1.5) runs 15 steps and advances it by
    // 2.
    if (clock && i % 10 == 0) clock->advance(1);
    // The stage is not in a running scene: actions started meanwhile wait
    // paused until they are woken.
    if (CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren()) {
      for (unsigned int c = 0; c < children->count(); ++c) {
        wake(static_cast<CCNode*>(children->objectAtIndex(c)));
      }
    }
    // Each node is woken before every step, since a view added during the previous step starts
    // paused.
    CCDirector::sharedDirector()->getScheduler()->update(0.1f);
  }
}

}  // namespace visitortest

/*
 * Holds a copy of the monkey record and at most one monkey view, which the manager retains while
 * it is shown. start() always clears the previous view first, then places a new one only on the
 * own farm and only when the record's "dataid" names a building of the active player. clear()
 * takes the view off the map and disposes it; stop() also drops the record.
 */
#include "Controller/TKMonkeyManager.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "View/Iso/TKIsoMonkey.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace TillKeep {

namespace {
// The stage's building layer.
const int kBuildingLayer = 1300;
}  // namespace

TKMonkeyManager* TKMonkeyManager::shared() {
  static TKMonkeyManager* s_instance = new TKMonkeyManager();
  return s_instance;
}

TKMonkeyManager::~TKMonkeyManager() {
  CC_SAFE_RELEASE(monkey);
  CC_SAFE_RELEASE(monkeyInfo);
}

void TKMonkeyManager::setMonkeyInfo(CCDictionary* info) {
  if (info == nullptr) return;
  // Shallow copy: a new dictionary with the same string keys and values, retained before the old
  // one is released.
  CCDictionary* copy = CCDictionary::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(info, element) { copy->setObject(element->getObject(), element->getStrKey()); }
  copy->retain();
  CC_SAFE_RELEASE(monkeyInfo);
  monkeyInfo = copy;
}

void TKMonkeyManager::start() {
  clear();
  // Clearing runs first, so a start on a friend's farm or without a record still removes any old
  // monkey.
  if (TKGameController::shared()->isVisitFriendHome() || monkeyInfo == nullptr) return;
  auto* dataId = dynamic_cast<CCString*>(monkeyInfo->objectForKey("dataid"));
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // An empty dataid is rejected before intValue is read.
  if (dataId == nullptr || dataId->m_sString.empty() || me == nullptr) return;
  TKEntity* building = me->getBuilding(dataId->intValue());
  if (building == nullptr) return;
  TKIsoMonkey* view = TKIsoMonkey::create();
  if (view == nullptr) return;
  // The manager's own retain keeps the view alive independently of the stage; clear() balances it.
  view->retain();
  monkey = view;
  view->setCurBuilding(building);
  view->initSkin();
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    stage->addIsoObject(view, kBuildingLayer, 0, true);
  }
}

void TKMonkeyManager::clear() {
  if (monkey == nullptr) return;
  TKIsoMonkey* view = monkey;
  // The field is nulled first, so getMonkey no longer reports the view while it is being removed.
  monkey = nullptr;
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me != nullptr) {
    // With an active player, the player removes the view; otherwise the view is detached directly
    // when it has a parent.
    me->removeTKIsoEntity(view, false);
  } else if (view->getParent() != nullptr) {
    view->removeFromParentAndCleanup(true);
  }
  // A view that never reached the map still lets go of its building.
  view->dispose();
  view->release();
}

void TKMonkeyManager::stop() {
  clear();
  CC_SAFE_RELEASE_NULL(monkeyInfo);
}

void TKMonkeyManager::onAimedBuildingClick() {
  if (monkey != nullptr) monkey->onClick();
}

}  // namespace TillKeep

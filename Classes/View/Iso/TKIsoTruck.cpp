/*
 * Runs the order truck's view on the farm. initSkin picks a loaded look (state 3) or an empty one
 * (state 0) from the visitor manager's pending reward. A tap either collects that reward or opens
 * the order car dialog. truckLeave and truckAppear each build one action sequence of grid drives,
 * and the callbacks between the legs switch the truck node's animation state and play sounds. The
 * state shared with the rest of the game lives in TKNpcManager: isLeaving blocks taps and makes
 * every frame redraw the building layer, and canGetReward marks a loaded truck. rewardBack flies
 * the reward at once and keeps its text in `collecting` until the server answers, so a refusal can
 * take it back.
 */
#include "View/Iso/TKIsoTruck.h"

#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTScrollControl.h"
#include "Controller/TKWorldCupController.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/OrderUtil.h"
#include "Util/TKLayerUtil.h"
#include "Util/TKOrderText.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKTruckNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
// The guide counts as running only when there is a session and its useGuide1 is non-zero.
bool guideRunning() { return session() != nullptr && session()->useGuide1 != 0; }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKNpcManager* manager() { return TKNpcManager::shared(); }

// Null when no iso stage is up, so every caller checks the result before redrawing.
CCNode* buildingLayer() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  return stage != nullptr ? stage->getBuildingLayer() : nullptr;
}

void tutorial(const char* step) {
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(step));
}

void sound(const char* name) { TKAudioEngine::shared()->playEffect(name, false); }

// Builds a one-entry reward with the value written as decimal text, e.g. ("coin", 25) gives {coin:
// "25"}.
CCDictionary* oneReward(const std::string& key, int value) {
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::createWithFormat("%d", value), key);
  return reward;
}

}  // namespace

// Two-step construction: if init fails, the view is deleted and null is returned. Otherwise the
// view is autoreleased, so whoever keeps it must retain it.
TKIsoTruck* TKIsoTruck::create() {
  auto* view = new TKIsoTruck();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoTruck");
  return view;
}

// Stops any running drive sequence before the retained truck node and any bonus halves not yet
// flown are released.
TKIsoTruck::~TKIsoTruck() {
  stopAllActions();
  CC_SAFE_RELEASE(truckNode);
  CC_SAFE_RELEASE(coinBonus);
  CC_SAFE_RELEASE(expBonus);
}

bool TKIsoTruck::init() {
  if (!TKIsoEntity::init()) return false;
  IsMoving = false;
  isFollowed = false;
  truckNode = nullptr;
  coinBonus = nullptr;
  expBonus = nullptr;
  return true;
}

// Every look change goes through here. The numbers are the truck node's animation states, and
// calls made before initSkin has created the node do nothing.
void TKIsoTruck::play(int state, bool loop) {
  if (truckNode != nullptr) truckNode->init(state, loop);
}

void TKIsoTruck::initSkin() {
  if (m_model == nullptr) return;
  // The node is created once and retained by the view, so a second initSkin reuses it rather than
  // building another.
  if (truckNode == nullptr) {
    truckNode = TKTruckNode::create();
    truckNode->retain();
  }
  TKUserOrder* pending = manager()->gettruckRewardData();
  // On the own farm, pending output shows the truck loaded and marks the reward collectable. While
  // visiting, or with nothing pending, it stands empty.
  if (pending != nullptr && !pending->orderOutput.empty() && !visiting()) {
    play(3, true);
    manager()->setcanGetReward(true);
    if (guideRunning()) {
      tutorial("TruckCome");
      tutorial("TruckBack");
    }
  } else {
    play(0, false);
  }
  setSkin(truckNode);
  // The truck node is offset to the footprint's far corner. For a 3 x 2 row at (10,4), the offset
  // is gridToOpengl(13,6) minus gridToOpengl(10,4).
  const int x = m_model->isoX, y = m_model->isoY;
  setPosition(TKMap::gridToOpengl(x, y));
  // Without the truck's row the footprint is one cell.
  TKBuildingDefault* row = m_model->buildingRow;
  const int w = row != nullptr && row->gridWidth > 0 ? row->gridWidth : 1;
  const int h = row != nullptr && row->gridHeight > 0 ? row->gridHeight : 1;
  truckNode->setPosition(TKMap::gridToOpengl(x + w, y + h) - TKMap::gridToOpengl(x, y));
  if (truckNode->getParent() == nullptr) addChild(truckNode);
  const CCPoint at = getPosition();
  // The touch rect is a fixed 280 x 200, whatever the row's size.
  setDisplayContentRect(CCRect(at.x, at.y, 280, 200));
  setContentPositionOffset(TKMap::gridToOpengl(x, y + h).x - at.x + 50,
                           TKMap::gridToOpengl(x + w, y + h).y - at.y + 200 + 8, false);
  TKIsoEntity::initSkin();
}

void TKIsoTruck::onClick() {
  // A true result means the level gate has taken the tap.
  if (levelCheck(4)) return;
  // Taps do nothing while visiting or while any trip is running (isLeaving).
  if (visiting() || manager()->getisLeaving()) return;
  if (guideRunning() && !manager()->getcanGetReward()) tutorial("clickTruck");
  // A collectable reward takes the tap even when the pending output turns out to be empty. In that
  // case nothing happens and the order dialog does not open.
  if (manager()->getcanGetReward()) {
    TKUserOrder* pending = manager()->gettruckRewardData();
    if (pending != nullptr && !pending->orderOutput.empty()) {
      // The look and the flag first: a collection refused at once (a request
      // that cannot leave) puts both back.
      play(8, false);
      manager()->setcanGetReward(false);
      OrderUtil::getOrderReward();
      // Unloaded once its coin has popped, unless the collection was refused.
      scheduleOnce(schedule_selector(TKIsoTruck::unloaded), kCoinPopSeconds);
    }
    return;
  }
  TKGameSession* s = session();
  if (s == nullptr || s->orderList == nullptr) return;
  OrderCarLayer* dialog = OrderCarLayer::shared();
  TKPlayerNpc* model = dynamic_cast<TKPlayerNpc*>(m_model);
  // The dialog gets the building the NPC model points to, or null when the model is not a
  // TKPlayerNpc.
  dialog->setbuilding(model != nullptr ? model->building : nullptr);
  if (TKPopup* popup = dialog->getPopup()) {
    TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
  }
}

void TKIsoTruck::unloaded(float) {
  // Each condition means something newer has won: a refused collection made the reward collectable
  // again and set state 3, a trip is running, or another look has replaced state 8.
  if (manager()->getcanGetReward() || IsMoving || truckNode == nullptr ||
      truckNode->getState() != 8) {
    return;
  }
  play(0, false);
}

void TKIsoTruck::fly(CCDictionary* reward) {
  reward->retain();  // released by addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

void TKIsoTruck::rewardBack() {
  TKUserOrder* pending = manager()->gettruckRewardData();
  if (pending == nullptr) return;
  const bool split = TKGlobalActivityController::shared()->isOrderCarDoubleReward();
  // Each parsed entry flies on its own.
  for (const auto& entry : TKOrderText::parse(pending->orderOutput)) {
    int value = entry.amount;
    // Footballs of the football event's second period are counted.
    if (entry.key == "football" && TKWorldCupController::shared()->bExistWorldCupII()) {
      TKWorldCupController::shared()->updateFootball(value);
    }
    if (split && (entry.key == "coin" || entry.key == "exp")) {
      // With the double-reward event on, coin and exp are split and the odd unit goes to the
      // delayed half. For example, 25 coins fly 12 now and 13 two seconds later through addBonus.
      CCDictionary* bonus = oneReward(entry.key, value / 2 + value % 2);
      bonus->retain();
      if (entry.key == "coin") {
        // A half from an earlier collection that has not flown yet is released and replaced by the
        // new one.
        CC_SAFE_RELEASE(coinBonus);
        coinBonus = bonus;
        scheduleOnce(schedule_selector(TKIsoTruck::addBonus), 2.0f);
      } else {
        CC_SAFE_RELEASE(expBonus);
        expBonus = bonus;
        scheduleOnce(schedule_selector(TKIsoTruck::addexp), 2.0f);
      }
      value /= 2;
    }
    fly(oneReward(entry.key, value));
  }
  // `collecting` keeps the full text so a refusal can undo it. Clearing orderOutput stops a later
  // tap or initSkin from treating the reward as still pending.
  collecting = pending->orderOutput;
  pending->orderOutput.clear();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderGetReward");
  command->add("ordertype", 1);
  // A buff that never ran (-1) or has ended asks for nothing.
  TKGameSession* s = session();
  if (s != nullptr && s->merchantBuffId > 0) command->add("useBuff", s->merchantBuffId);
  if (guideRunning()) command->add("guideKey1", "OrderTruckGetReward");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoTruck::orderRewardSuc), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoTruck::orderRewardFail), nullptr));
  command->doSend();
  if (guideRunning()) tutorial("OrderTruckGetReward");
}

// Takes the pointer before flying it, so a second run finds null and does nothing. fly holds its
// own reference, so the view's reference is dropped afterwards.
void TKIsoTruck::addBonus(float) {
  if (coinBonus == nullptr) return;
  CCDictionary* bonus = coinBonus;
  coinBonus = nullptr;
  fly(bonus);
  bonus->release();
}

// Works like addBonus, for the delayed exp half.
void TKIsoTruck::addexp(float) {
  if (expBonus == nullptr) return;
  CCDictionary* bonus = expBonus;
  expBonus = nullptr;
  fly(bonus);
  bonus->release();
}

void TKIsoTruck::orderRewardFail(CCObject*) {
  // An empty `collecting` means no collection is waiting for an answer, or success has already
  // cleared it, so there is nothing to undo.
  if (collecting.empty()) return;
  // What flew (or is still flying, the halves of a split included) to the
  // HUD is taken back whole.
  if (TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer()) {
    for (const auto& entry : TKOrderText::parse(collecting)) {
      if (entry.key == "coin" || entry.key == "exp") {
        // Whole amounts are subtracted, because both halves of a split have been handed out or are
        // still scheduled.
        me->updatePlayerData(entry.key, -entry.amount);
      }
    }
  }
  if (TKUserOrder* pending = manager()->gettruckRewardData()) pending->orderOutput = collecting;
  collecting.clear();
  // Puts the truck back into the loaded, collectable state, so the next tap tries again.
  manager()->setcanGetReward(true);
  play(3, true);
}

void TKIsoTruck::orderRewardSuc(CCObject* result) {
  collecting.clear();
  auto* r = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = r != nullptr ? r->getResultData() : nullptr;
  if (data == nullptr) return;
  // Only the package's first entry ("0") is shown: its id and count become a packageReward holding
  // one item.
  if (auto* package = dynamic_cast<CCDictionary*>(data->objectForKey("Package"))) {
    if (auto* first = dynamic_cast<CCDictionary*>(package->objectForKey("0"))) {
      CCDictionary* items = CCDictionary::create();
      items->setObject(CCString::create(first->valueForKey("count")->getCString()),
                       first->valueForKey("id")->getCString());
      CCDictionary* reward = CCDictionary::create();
      reward->setObject(items, "packageReward");
      fly(reward);
    }
  }
  // Every extra reward whose value is a string flies as its own one-entry reward. Values of any
  // other type are skipped.
  if (auto* rewards = dynamic_cast<CCDictionary*>(data->objectForKey("reward"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(rewards, element) {
      auto* value = dynamic_cast<CCString*>(element->getObject());
      if (value == nullptr) continue;
      fly(oneReward(element->getStrKey(), value->intValue()));
    }
  }
}

void TKIsoTruck::doInputAnimation(CCArray* items) {
  if (items == nullptr) return;
  items->retain();  // released by buildInputBack at the end of the chain
  BuildingUtil::buildingInput(
      this, items,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), items));
}

// Appends one leg from (x,y) to the target and moves the cursor there, so the next leg starts
// where this one ends.
void TKIsoTruck::drive(CCArray* actions, int& x, int& y, int toX, int toY, float seconds) {
  TKWalkRoute::appendLeg(actions, x, y, {toX, toY, seconds});
  x = toX;
  y = toY;
}

// The whole trip is one sequence: 2.5 s out to (59,28), a turn, 7 s to (59,138), a 3 s wait, 7 s
// back to (59,28), then 2.5 s home, 22 s in all. The callbacks between legs switch the look and
// the sound.
void TKIsoTruck::truckLeave() {
  if (m_model == nullptr) return;
  IsMoving = true;
  // canGetReward is set when the truck leaves, but isLeaving blocks every tap until
  // onLastBackComplete clears it.
  manager()->setcanGetReward(true);
  manager()->setisLeaving(true);
  play(6, true);
  sound("TruckStart");
  int x = m_model->isoX, y = m_model->isoY;
  CCArray* actions = CCArray::create();
  drive(actions, x, y, 59, 28, 2.5f);
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::onTurnFunc)));
  drive(actions, x, y, 59, 138, 7);
  actions->addObject(CCDelayTime::create(3));
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::truckBack)));
  drive(actions, x, y, 59, 28, 7);
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::onBackComplete)));
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::onBackTrunFunc)));
  // The last leg ends at the model's own grid cell, whatever route the legs before it took.
  drive(actions, x, y, m_model->isoX, m_model->isoY, 2.5f);
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::onLastBackComplete)));
  runAction(CCSequence::create(actions));
}

void TKIsoTruck::onTurnFunc() {
  play(7, true);
  sound("TruckWhistle");
}
void TKIsoTruck::truckBack() {
  play(4, true);
  sound("TruckStart");
}
void TKIsoTruck::onBackComplete() {
  sound("TruckWhistle");
  play(4, true);
}
void TKIsoTruck::onBackTrunFunc() { play(5, true); }

// End of the trip: loaded look, taps and the dialog's send button enabled again, and the building
// layer redrawn with the truck home.
void TKIsoTruck::onLastBackComplete() {
  play(3, true);
  manager()->setisLeaving(false);
  OrderCarLayer::shared()->updateSendBtnEnable(true);
  if (guideRunning()) tutorial("TruckBack");
  IsMoving = false;
  if (CCNode* layer = buildingLayer()) TKLayerUtil::shared()->renderScene(layer);
}

// Starts off the map at (59,138), drives 6 s to (59,28), then 2.5 s home, 8.5 s in all. isFollowed
// makes every frame scroll the viewport after the truck.
void TKIsoTruck::truckAppear() {
  if (m_model == nullptr) return;
  IsMoving = true;
  isFollowed = true;
  manager()->setisLeaving(true);
  play(2, true);
  sound("TruckStart");
  setPosition(TKMap::gridToOpengl(59, 138));
  int x = 59, y = 138;
  CCArray* actions = CCArray::create();
  drive(actions, x, y, 59, 28, 6);
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::appear1Func)));
  drive(actions, x, y, m_model->isoX, m_model->isoY, 2.5f);
  actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoTruck::appear2Func)));
  runAction(CCSequence::create(actions));
}

void TKIsoTruck::appear1Func() {
  play(1, true);
  sound("TruckStart");
}

void TKIsoTruck::appear2Func() {
  manager()->setisLeaving(false);
  play(0, true);
  sound("TruckWhistle");
  if (guideRunning()) tutorial("TruckCome");
  IsMoving = false;
  isFollowed = false;
  if (CCNode* layer = buildingLayer()) TKLayerUtil::shared()->renderScene(layer);
  // Scene touch is switched back on once the arrival drive is over.
  TKTScrollControl::setScenceTouch(true, true);
}

// Counts the order car dialog down only on the own farm, and only once that dialog exists.
void TKIsoTruck::onGameTick() {
  if (!visiting() && OrderCarLayer::hasShared()) OrderCarLayer::shared()->onGameTick();
}

void TKIsoTruck::onEnterFrame() {
  // Keeps the truck in the centre of the viewport during the guide's arrival drive.
  if (isFollowed) {
    if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
      viewport->scrollTo(UIUtil::moveToCenterPostion(getPosition()), nullptr, false);
    }
  }
  // While a trip runs, renderScene is called every frame with this truck on the building layer,
  // but only for an NPC model.
  if (manager()->getisLeaving() && dynamic_cast<TKPlayerNpc*>(m_model) != nullptr) {
    if (CCNode* layer = buildingLayer()) TKLayerUtil::shared()->renderScene(layer, this);
  }
}

}  // namespace TillKeep

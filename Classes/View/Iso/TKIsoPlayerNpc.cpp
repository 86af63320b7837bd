/*
 * Shows and drives the visitors on the iso map: the order visitor, postman, banker, peddler and
 * football visitor, told apart by the type text of the model. initSkin builds the animated
 * skeleton once, places it, registers for the state-over notification and adds the item bubble.
 * Every walk goes through runRoute from the cell under the view and ends in a completion method
 * that clears IsMoving, picks the next animation or removes the view. The order flow takes items
 * from the package and pays rewards before the server answers, keeping pendingItem, pendingTaken
 * and pendingOutput so that finishFail can take them back. onGameTick blinks the bubble and sends
 * the banker away once his time is up, and onEnterFrame re-sorts the building layer while the view
 * walks.
 */
#include "View/Iso/TKIsoPlayerNpc.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKTANewManager.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/TKLayerUtil.h"
#include "Util/TKOrderText.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "View/Dlg/Order/TKNpcOrderLayer.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// The notification npcStateOver listens for; it acts only when the notification's object is this
// view's skeleton node.
const char* const kStateOver = "NPCSTATEOVER";
// Tags of the bubble on the skeleton and of the icon inside it; initNpcTip, npcStateOver and
// onGameTick find them by these.
const int kTipTag = 101;
const int kTipIconTag = 100;

// Either shortcut may return null, and every caller checks before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Null when no iso stage exists, so resortLayer and onEnterFrame then do nothing.
CCNode* buildingLayer() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  return stage != nullptr ? stage->getBuildingLayer() : nullptr;
}

void resortLayer() {
  if (CCNode* layer = buildingLayer()) TKLayerUtil::shared()->renderScene(layer);
}

// A one-entry reward with the value as decimal text, e.g. oneReward("coin", 7) maps "coin" to "7".
// The dictionary is autoreleased, so callers that keep it retain it.
CCDictionary* oneReward(const std::string& key, int value) {
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::createWithFormat("%d", value), key);
  return reward;
}

}  // namespace

// On a failed init the view is deleted and null returned; otherwise it is autoreleased and tagged
// with its class name.
TKIsoPlayerNpc* TKIsoPlayerNpc::create() {
  auto* view = new TKIsoPlayerNpc();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoPlayerNpc");
  return view;
}

// Drops every observer registration so no notification reaches a freed view, and releases a coin
// bonus still waiting for addBonus.
TKIsoPlayerNpc::~TKIsoPlayerNpc() {
  NotifyUtil::shared()->removeAllObservers(this);
  CC_SAFE_RELEASE(bonusReward);
}

bool TKIsoPlayerNpc::init() {
  // The view base sets up the display and tile bookkeeping every map object
  // needs; the visitor's own fields follow.
  if (!TKIsoEntity::init()) return false;
  IsMoving = false;
  spinNode = nullptr;
  bonusReward = nullptr;
  isCompensationPost = false;
  footballTipShown = false;
  // onGameTick blinks when the counter reaches a multiple of 30, so starting at 20 the first blink
  // comes after 10 ticks.
  tipBlinkTicks = 20;
  // onGameTick sends the banker away once the current time reaches this value, 900 after creation.
  bankerLeaveTime = CommUtil::getCurrentTime() + 900;
  return true;
}

// Null when the model is not a TKPlayerNpc; all role tests below then answer false.
TKPlayerNpc* TKIsoPlayerNpc::getNpcModel() { return dynamic_cast<TKPlayerNpc*>(m_model); }

bool TKIsoPlayerNpc::isOrderNpc() {
  TKPlayerNpc* m = getNpcModel();
  return m != nullptr && m->type == "ORDER_NPC";
}
bool TKIsoPlayerNpc::isPostman() {
  TKPlayerNpc* m = getNpcModel();
  return m != nullptr && m->type == "POSTMAN_NPC";
}
bool TKIsoPlayerNpc::isBanker() {
  TKPlayerNpc* m = getNpcModel();
  return m != nullptr && m->type == "BANKER_NPC";
}
bool TKIsoPlayerNpc::isPeddlerNpc() {
  TKPlayerNpc* m = getNpcModel();
  return m != nullptr && m->type == "PEDDLERS_NPC";
}
bool TKIsoPlayerNpc::isFootballNpc() {
  TKPlayerNpc* m = getNpcModel();
  return m != nullptr && m->type == "FOOTBALL_NPC";
}

// Does nothing until initSkin has made the skeleton or without a model; restarts the skeleton on
// the model's cache key with the given state.
void TKIsoPlayerNpc::playState(int state, bool loop) {
  TKPlayerNpc* m = getNpcModel();
  if (spinNode == nullptr || m == nullptr) return;
  spinNode->init(m->baseCacheKey, state, loop, nullptr);
}

// Looped idle state by role: postman 13, a model cached as "Banker" 3, anyone else 1.
void TKIsoPlayerNpc::npcIdle() {
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  if (isPostman()) {
    playState(13, true);
  } else if (m->baseCacheKey == "Banker") {
    playState(3, true);
  } else {
    playState(1, true);
  }
}

// Every order action serves the first order of the session's list; null when the list is missing,
// empty or holds something else first.
TKUserOrder* TKIsoPlayerNpc::firstOrder() {
  TKGameSession* s = session();
  if (s == nullptr || s->npcOrderList == nullptr || s->npcOrderList->count() == 0) return nullptr;
  return dynamic_cast<TKUserOrder*>(s->npcOrderList->objectAtIndex(0));
}

void TKIsoPlayerNpc::initSkin() {
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  // The skeleton is made only once; later calls reuse it and only place it again.
  if (spinNode == nullptr) {
    spinNode = TKNpcSpinNode::create();
    spinNode->setPosition(CCPoint(0, 0));
    npcIdle();
    // The peddler's state overrides the idle just chosen: available plays 1 looped, cooling plays
    // 9 once.
    if (isPeddlerNpc()) {
      TKPeddlersManager* peddler = TKPeddlersManager::shared();
      if (peddler->getState() == "IS_AVAIABLE") {
        playState(1, true);
      } else if (peddler->isCool()) {
        playState(9, false);
      }
    }
  }
  // "idle" places the skeleton: a, b, c, d -> (a - c, d - b).
  if (m->assetposinfo != nullptr) {
    const CCString* idle = m->assetposinfo->valueForKey("idle");
    std::vector<std::string> parts;
    CommUtil::splitStr(idle->getCString(), ",", parts);
    // With fewer than four numbers the skeleton keeps its position; e.g. "10,20,4,50" gives (6,
    // 30).
    if (parts.size() >= 4) {
      const float a = static_cast<float>(atof(parts[0].c_str()));
      const float b = static_cast<float>(atof(parts[1].c_str()));
      const float c = static_cast<float>(atof(parts[2].c_str()));
      const float d = static_cast<float>(atof(parts[3].c_str()));
      spinNode->setPosition(CCPoint(a - c, d - b));
    }
  }
  setSkin(spinNode);
  // Guards repeated initSkin calls from adding the skeleton twice.
  if (spinNode->getParent() == nullptr) addChild(spinNode);
  if (isOrderNpc() || isPostman()) {
    // Removing before adding keeps a single registration however often initSkin runs.
    NotifyUtil::shared()->removeObserver(this, kStateOver);
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoPlayerNpc::npcStateOver),
                                      kStateOver, nullptr);
  }
  if (isBanker()) {
    // A banker not yet brought in walks to his post through bankerback, started as an action;
    // otherwise he already stands there idling in state 3.
    if (!TKNpcManager::shared()->getBankerIsInit()) {
      runAction(CCSequence::create(
          CCCallFunc::create(this, callfunc_selector(TKIsoPlayerNpc::bankerback)), nullptr));
    } else {
      playState(3, true);
    }
  }
  setPosition(TKMap::gridToOpengl(m->isoX, m->isoY));
  if (!isOrderNpc() && !isBanker() && !isFootballNpc()) initNpcTip();
  const float w = spinNode->getWidth();
  const float h = spinNode->getHeight();
  // Size and anchor follow the skeleton: a 100 by 120 skeleton gets the offset (-50, 95).
  setDisplayContentSize(w, h);
  setContentPosition(getPosition());
  setContentPositionOffset(-0.5f * w, h - 25, false);
  // The base setup runs after the display size is set, and the tiles are taken last from the final
  // position.
  TKIsoEntity::initSkin();
  initTiles();
}

// Of the roles that reach this method only the order visitor and the peddler get a bubble; any
// other role returns before changing anything.
void TKIsoPlayerNpc::initNpcTip() {
  if (isPostman() || spinNode == nullptr) return;
  std::string picture;
  CCPoint offset;
  if (isOrderNpc()) {
    TKUserOrder* order = firstOrder();
    if (order == nullptr) return;
    auto entries = TKOrderText::parse(order->orderInput);
    if (entries.empty()) return;
    picture = entries.front().key;
    offset = CCPoint(0, 30);
  } else if (isPeddlerNpc()) {
    // The peddler's old bubble goes before his data is read, so with no item selected he is left
    // with none.
    if (CCNode* old = getSkin() != nullptr ? getSkin()->getChildByTag(kTipTag) : nullptr) {
      old->removeFromParentAndCleanup(true);
    }
    // The record as the peddler's controller holds it (one activated on this
    // screen is not in the session).
    CCDictionary* data = TKPeddlersManager::shared()->getPeddlersData();
    // The session's copy is used only when the controller holds no record.
    if (data == nullptr && session() != nullptr) data = session()->getPeddlersData();
    auto* items =
        data != nullptr ? dynamic_cast<CCArray*>(data->objectForKey("selectItem")) : nullptr;
    auto* first = items != nullptr && items->count() > 0
                      ? dynamic_cast<CCDictionary*>(items->objectAtIndex(0))
                      : nullptr;
    // Without a selected item there is no bubble to show.
    if (first == nullptr) return;
    picture = first->valueForKey("id")->getCString();
    offset = CCPoint(-70, 50);
  } else {
    return;
  }
  // Item ids come from the server: only digits name a picture.
  if (!TKOrderText::isItemId(picture)) return;
  // The order visitor's old bubble is replaced only here, once a picture is known.
  if (CCNode* old = spinNode->getChildByTag(kTipTag)) old->removeFromParentAndCleanup(true);
  CCSprite* bubble = TKTextureController::shared()->createSpriteTryFromSheet("NpcTip.png");
  CCSprite* icon =
      TKTextureController::shared()->createSpriteTryFromSheet((picture + ".png").c_str());
  // Both sprites must load; otherwise no bubble is added.
  if (bubble == nullptr || icon == nullptr) return;
  const CCSize bs = bubble->getContentSize();
  icon->setScale(0.8f);
  // The icon sits a quarter of the bubble's size plus 30 in: an 80 by 60 bubble puts it at (50,
  // 45).
  icon->setPosition(CCPoint(bs.width * 0.25f + 30, bs.height * 0.25f + 30));
  bubble->addChild(icon, 0, kTipIconTag);
  const CCPoint at = spinNode->getPosition();
  const float w = spinNode->getWidth();
  const float h = spinNode->getHeight();
  // Right of the skeleton by its width plus the role offset: the order visitor at (0, 0) with a
  // 100 by 120 skeleton gets (100, 150).
  bubble->setPosition(CCPoint(at.x + w + offset.x, h - at.y + offset.y));
  spinNode->addChild(bubble, 10, kTipTag);
}

void TKIsoPlayerNpc::npcHappy() {
  // The order visitor counts as moving from here, so taps are ignored while he plays state 0 and
  // then leaves.
  if (isOrderNpc()) {
    IsMoving = true;
    playState(0, false);
  } else if (isPeddlerNpc() && TKPeddlersManager::shared()->getState() == "IS_OPEN") {
    playState(8, false);
  }
}

// -- peddler ---------------------------------------------------------------------------

void TKIsoPlayerNpc::peddlersGo(bool resetEnd) {
  // Walks to the model's end point; canBack is cleared before the walk and read again in
  // onCompleteFunc.
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  IsMoving = true;
  TKPeddlersManager::shared()->setCanBack(false);
  playState(2, true);
  int x = 0, y = 0;
  cellUnderView(x, y);
  runRoute(x, y, {{static_cast<int>(m->endPoint.x), static_cast<int>(m->endPoint.y), 10}},
           callfunc_selector(TKIsoPlayerNpc::onCompleteFunc));
  // The new end point applies to the next walk.
  if (resetEnd) m->endPoint = CCPoint(59, 138);
  // The command goes out as the walk starts, not on arrival.
  TKPeddlersManager::shared()->sendCommandAction();
}

// Plays state 9 once, only while the skeleton exists.
void TKIsoPlayerNpc::peddlersRest() {
  if (spinNode != nullptr) playState(9, false);
}

void TKIsoPlayerNpc::peddlersBack() {
  // Walks to cell (57, 18); the walk animation is 2 while available and 4 otherwise.
  TKPeddlersManager* peddler = TKPeddlersManager::shared();
  peddler->setCanBack(false);
  IsMoving = true;
  playState(peddler->getState() == "IS_AVAIABLE" ? 2 : 4, true);
  int x = 0, y = 0;
  cellUnderView(x, y);
  runRoute(x, y, {{57, 18, 8}}, callfunc_selector(TKIsoPlayerNpc::BackComplete));
}

void TKIsoPlayerNpc::BackComplete() {
  // At "IS_FINISH" he rests in state 9 and the box is announced; otherwise he idles. Tiles and
  // bubble follow the new cell.
  IsMoving = false;
  if (TKPeddlersManager::shared()->getState() == "IS_FINISH") {
    playState(9, false);
    NotifyUtil::shared()->postNotification("PeddlersBox");
  } else {
    playState(1, true);
  }
  initTiles();
  initNpcTip();
}

// Routes start from the cell under the current position, so a walk begun mid-route starts where
// the view stands.
void TKIsoPlayerNpc::cellUnderView(int& x, int& y) {
  const GridPoint cell = TKMap::openGlToGrid(getPosition());
  x = cell.x;
  y = cell.y;
}

// With no done method the route ends without a callback.
void TKIsoPlayerNpc::runRoute(int fromX, int fromY, const std::vector<TKWalkRoute::Leg>& legs,
                              SEL_CallFunc done) {
  CCFiniteTimeAction* end = done != nullptr ? CCCallFunc::create(this, done) : nullptr;
  runAction(TKWalkRoute::sequence(fromX, fromY, legs, end));
}

// Every appearance starts at cell (60, -30) with the given state and mirroring; the postman goes
// straight to his cell, other roles through (60, 24) and (56, 31).
void TKIsoPlayerNpc::npcAppear(int state, int scaleX) {
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  IsMoving = true;
  playState(state, true);
  setScaleX(static_cast<float>(scaleX));
  if (isPostman()) {
    setPosition(TKMap::gridToOpengl(60, -30));
    runRoute(60, -30, {{m->isoX, m->isoY, 15}},
             callfunc_selector(TKIsoPlayerNpc::appearCompleteFunc));
    return;
  }
  setPosition(TKMap::gridToOpengl(60, -30));
  runRoute(60, -30, {{60, 24, 20}, {56, 31, 3}, {m->isoX, m->isoY, 15}},
           callfunc_selector(TKIsoPlayerNpc::appearCompleteFunc));
}

void TKIsoPlayerNpc::appearCompleteFunc() {
  IsMoving = false;
  if (isOrderNpc()) {
    // The order visitor stops any remaining action, faces forward again and gets his bubble and
    // tiles at the final cell.
    if (isRunning()) stopAllActions();
    npcIdle();
    setScaleX(1);
    initNpcTip();
    initTiles();
  } else if (isPostman()) {
    playState(10, true);
  }
  // Re-sorts the layer so the view draws in the right order where it stopped.
  resortLayer();
}

void TKIsoPlayerNpc::npcStateOver(CCObject* object) {
  // Other views' skeletons post the same notification, so anything but this view's own skeleton is
  // ignored.
  if (object == nullptr || object != spinNode) return;
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  int x = 0, y = 0;
  cellUnderView(x, y);
  const int endX = static_cast<int>(m->endPoint.x);
  const int endY = static_cast<int>(m->endPoint.y);
  if (isOrderNpc()) {
    IsMoving = true;
    // The blink is stopped as well, or it would fade the hidden bubble back in.
    if (CCNode* tip = spinNode->getChildByTag(kTipTag)) {
      tip->stopAllActions();
      tip->setVisible(false);
    }
    playState(2, true);
    stopAllActions();
    // The order visitor leaves along his arrival path in reverse, then to the end point, and
    // onCompleteFunc removes him.
    runRoute(x, y, {{56, 31, 10}, {60, 24, 3}, {endX, endY, 15}},
             callfunc_selector(TKIsoPlayerNpc::onCompleteFunc));
  } else if (isPostman()) {
    IsMoving = true;
    playState(5, true);
    stopAllActions();
    // The letter postman walks straight to the end point and is removed on arrival.
    if (isLetterPost) {
      TKNpcManager::shared()->setGiveThankData(true);
      NotifyUtil::shared()->postNotification("ThankLetterBox");
      runRoute(x, y, {{endX, endY, 35}}, callfunc_selector(TKIsoPlayerNpc::destroySelf));
    } else {
      // The package postman sets the model's x to 40, asks for the gift building, walks to (62,
      // 30), unmirrors the skeleton there, then walks on to the end point and is removed.
      m->isoX = 40;
      TKNpcManager::shared()->addGiftBuild();
      CCArray* actions = CCArray::create();
      TKWalkRoute::appendLeg(actions, x, y, {62, 30, 2});
      actions->addObject(
          CCCallFunc::create(this, callfunc_selector(TKIsoPlayerNpc::setPostmanScaleX)));
      TKWalkRoute::appendLeg(actions, 62, 30, {endX, endY, 20});
      actions->addObject(CCCallFunc::create(this, callfunc_selector(TKIsoPlayerNpc::destroySelf)));
      runAction(CCSequence::create(actions));
    }
  }
}

void TKIsoPlayerNpc::setPostmanScaleX() {
  if (spinNode != nullptr) spinNode->setScaleX(1);
}

void TKIsoPlayerNpc::onCompleteFunc() {
  IsMoving = false;
  // Common end of walks. An arriving peddler idles, and is moved to cell (57, -38) when not on the
  // model's x; if canBack is already set he turns back at once, otherwise it is set here.
  if (isPeddlerNpc()) {
    npcIdle();
    TKPlayerNpc* m = getNpcModel();
    int x = 0, y = 0;
    cellUnderView(x, y);
    if (m != nullptr && x != m->isoX) setPosition(TKMap::gridToOpengl(57, -38));
    TKPeddlersManager* peddler = TKPeddlersManager::shared();
    if (peddler->getCanBack()) {
      peddlersBack();
    } else {
      peddler->setCanBack(true);
    }
    return;
  }
  // The letter postman's route from doPostLetterAction ends here; he stays and plays state 11.
  if (isPostman() && isLetterPost) {
    playState(11, true);
    return;
  }
  // Every other role is removed when its walk ends.
  destroySelf();
}

void TKIsoPlayerNpc::destroySelf() {
  // The flag is read before removal, and compensationEnd is called only after the view has left
  // its parent.
  retain();  // the removal below may drop the last reference
  const bool compensation = isCompensationPost;
  stopAllActions();
  dispose();
  removeFromParentAndCleanup(true);
  if (compensation) TKNpcManager::shared()->compensationEnd();
  release();
}

void TKIsoPlayerNpc::dispose() {
  // Clearing spinNode makes later playState calls and blinks do nothing.
  NotifyUtil::shared()->removeAllObservers(this);
  TKIsoEntity::dispose();
  spinNode = nullptr;
}

// -- the order -------------------------------------------------------------------------

void TKIsoPlayerNpc::completeOrderAction(int useCash) {
  // Only the first input entry is taken, and only when it is an item id: need 5 with 3 in the
  // package takes 3; with none nothing is removed. Rewards are paid before the server answers, and
  // the pending fields keep what finishFail must undo.
  TKUserOrder* order = firstOrder();
  TKGameSession* s = session();
  if (order == nullptr || s == nullptr) return;
  auto input = TKOrderText::parse(order->orderInput);
  pendingItem.clear();
  pendingTaken = 0;
  if (!input.empty() && TKOrderText::isItemId(input.front().key)) {
    const int need = input.front().amount;
    const int have = s->getItemCountInPackageById(input.front().key);
    pendingItem = input.front().key;
    pendingTaken = std::max(0, std::min(need, have));
    if (pendingTaken > 0) s->updatePackageItemCountById(pendingItem, -pendingTaken);
  }
  pendingOutput = order->orderOutput;
  giveReward(order->orderOutput);
  npcHappy();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderFinish");
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  command->add("use_cash", useCash);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoPlayerNpc::finishSuc), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoPlayerNpc::finishFail), nullptr));
  command->doSend();
}

void TKIsoPlayerNpc::giveReward(const std::string& output) {
  // During the "npcOrder" activity coins are split: 7 coins pay 3 now and 4 one second later
  // through addBonus. A bonus still waiting is released first, so only one is pending at a time.
  const bool split = TKGlobalActivityController::shared()->getActivityKind() == "npcOrder";
  for (const auto& entry : TKOrderText::parse(output)) {
    int value = entry.amount;
    if (split && entry.key == "coin") {
      CC_SAFE_RELEASE_NULL(bonusReward);
      bonusReward = oneReward("coin", value / 2 + value % 2);
      bonusReward->retain();
      scheduleOnce(schedule_selector(TKIsoPlayerNpc::addBonus), 1.0f);
      value /= 2;
    }
    CCDictionary* reward = oneReward(entry.key, value);
    reward->retain();  // released by addValueForPlayer
    BuildingUtil::buildingCollect(
        this, reward,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
        true, CCPoint(0, 0));
  }
}

void TKIsoPlayerNpc::addBonus(float) {
  // The field is cleared before the handover so finishFail and the destructor do not release the
  // reward again.
  if (bonusReward == nullptr) return;
  CCDictionary* reward = bonusReward;
  bonusReward = nullptr;  // handed to addValueForPlayer
  BuildingUtil::buildingCollect(
      this, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::addValueForPlayer), reward),
      true, CCPoint(0, 0));
}

// The reply data becomes the next order, cooling until 300 after now; it replaces the first order
// or is added when the list is empty.
void TKIsoPlayerNpc::afterOrderReply(CCObject* result) {
  auto* r = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = r != nullptr ? r->getResultData() : nullptr;
  TKGameSession* s = session();
  if (data == nullptr || s == nullptr || s->npcOrderList == nullptr) return;
  TKUserOrder* next = TKUserOrder::create();
  next->setData(data);
  next->coolTime = CommUtil::getCurrentTime() + 300;
  if (s->npcOrderList->count() > 0) {
    s->npcOrderList->replaceObjectAtIndex(0, next);
  } else {
    s->npcOrderList->addObject(next);
  }
}

void TKIsoPlayerNpc::finishSuc(CCObject* result) {
  if (TKGameSession* s = session()) s->publicMerchants(820002);
  // Clearing the pending fields leaves nothing for a later failure to undo.
  pendingItem.clear();
  pendingTaken = 0;
  pendingOutput.clear();
  afterOrderReply(result);
}

void TKIsoPlayerNpc::finishFail(CCObject*) {
  // The server refused the completion: what was taken goes back into the
  // package and what was paid out is taken back.
  TKGameSession* s = session();
  if (s != nullptr && pendingTaken > 0) s->updatePackageItemCountById(pendingItem, pendingTaken);
  if (TKPlayer* me = player()) {
    for (const auto& entry : TKOrderText::parse(pendingOutput)) {
      // Only coin and exp are taken back from the player; other outputs stay.
      if (entry.key == "coin" || entry.key == "exp") me->updatePlayerData(entry.key, -entry.amount);
    }
  }
  CC_SAFE_RELEASE_NULL(bonusReward);
  // A coin bonus not yet paid is cancelled along with its release.
  unschedule(schedule_selector(TKIsoPlayerNpc::addBonus));
  pendingItem.clear();
  pendingTaken = 0;
  pendingOutput.clear();
}

void TKIsoPlayerNpc::deleteOrderAction() {
  TKUserOrder* order = firstOrder();
  // The visitor walks away before the order is checked, so he leaves even without one.
  npcStateOver(spinNode);
  if (order == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderDelete");
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  // Only success is handled; it makes the reply the next order.
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKIsoPlayerNpc::deletefinishSuc), nullptr));
  command->doSend();
}

void TKIsoPlayerNpc::deletefinishSuc(CCObject* result) { afterOrderReply(result); }

// The purchase path completes with use_cash 1, the other path with 0.
void TKIsoPlayerNpc::buyNeedSourceBack() { completeOrderAction(1); }
void TKIsoPlayerNpc::useLastSeedBack() { completeOrderAction(0); }

// -- postman --------------------------------------------------------------------------

void TKIsoPlayerNpc::doPostLetterAction() {
  // Walks from the model's cell to (57, 22); onCompleteFunc then keeps him there in state 11.
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr) return;
  isLetterPost = true;
  IsMoving = true;
  playState(13, true);
  runRoute(m->isoX, m->isoY, {{57, 22, 20}}, callfunc_selector(TKIsoPlayerNpc::onCompleteFunc));
}

void TKIsoPlayerNpc::doPostPackageAction() {
  // Package and compensation visits walk in like npcAppear with state 12; the compensation flag
  // makes destroySelf call compensationEnd.
  isLetterPost = false;
  npcAppear(12, 1);
}

void TKIsoPlayerNpc::doPostCompensationAction() {
  isLetterPost = false;
  isCompensationPost = true;
  npcAppear(12, 1);
}

// -- banker ---------------------------------------------------------------------------

void TKIsoPlayerNpc::bankerback() {
  // Walks in mirrored from the model's cell through (60, 23) to the banker post, where
  // stopBankerFunc idles him.
  TKPlayerNpc* m = getNpcModel();
  if (m == nullptr || spinNode == nullptr) return;
  IsMoving = true;
  playState(2, true);
  spinNode->setScaleX(-1);
  runRoute(m->isoX, m->isoY, {{60, 23, 25}, {TKNpcManager::kBankerPostX, TKNpcManager::kBankerPostY, 15}},
           callfunc_selector(TKIsoPlayerNpc::stopBankerFunc));
}

void TKIsoPlayerNpc::stopBankerFunc() {
  IsMoving = false;
  playState(3, true);
  resortLayer();
}

void TKIsoPlayerNpc::bankerLeave() {
  if (spinNode == nullptr) return;
  IsMoving = true;
  spinNode->setScaleX(1);
  // Clearing the flag makes a later banker's initSkin walk in again.
  TKNpcManager::shared()->setBankerIsInit(false);
  playState(2, true);
  int x = 0, y = 0;
  cellUnderView(x, y);
  stopAllActions();
  runRoute(x, y, {{60, 23, 15}, {60, -32, 25}}, callfunc_selector(TKIsoPlayerNpc::leaveBankerFunc));
}

void TKIsoPlayerNpc::leaveBankerFunc() { destroySelf(); }

// -- taps and ticks ---------------------------------------------------------------------

void TKIsoPlayerNpc::onClick() {
  // Taps are ignored while the visitor walks.
  if (IsMoving) return;
  if (isOrderNpc()) {
    TKNpcOrderLayer::shared()->show(this);
  } else if (isBanker()) {
    if (TKGrowthFundLayer* fund = TKGrowthFundLayer::shared()) fund->show(this);
  } else if (isPeddlerNpc()) {
    // The peddler guide points at him and waits for this tap; its next
    // step opens his dialog.
    if (TKTAConfig::shared()->getActionState("donkey") == "1") {
      TKTANewManager::shared()->removeArrow();
      NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickDonkey"));
      return;
    }
    TKPeddlersManager::shared()->onClick(this);
  }
}

// Blinks only while standing: every 30 ticks the bubble and icon fade out over 5, wait 10 and fade
// in over 5.
void TKIsoPlayerNpc::onGameTick() {
  if (IsMoving) return;
  ++tipBlinkTicks;
  if (tipBlinkTicks % 30 == 0) {
    tipBlinkTicks = 0;
    CCNode* tip = spinNode != nullptr ? spinNode->getChildByTag(kTipTag) : nullptr;
    CCNode* icon = tip != nullptr ? tip->getChildByTag(kTipIconTag) : nullptr;
    if (tip != nullptr && icon != nullptr) {
      tip->runAction(CCSequence::create(CCFadeOut::create(5), CCDelayTime::create(10),
                                        CCFadeIn::create(5), nullptr));
      icon->runAction(CCSequence::create(CCFadeOut::create(5), CCDelayTime::create(10),
                                         CCFadeIn::create(5), nullptr));
    }
  }
  if (isBanker() && bankerLeaveTime != 0 && CommUtil::getCurrentTime() >= bankerLeaveTime) {
    // Zeroing the time makes the banker leave only once.
    bankerLeaveTime = 0;
    bankerLeave();
  }
}

void TKIsoPlayerNpc::onEnterFrame() {
  // While walking, this view is re-sorted among the buildings every frame.
  if (!IsMoving) return;
  if (CCNode* layer = buildingLayer()) TKLayerUtil::shared()->renderScene(layer, this);
}

// -- footprint -----------------------------------------------------------------------------

void TKIsoPlayerNpc::getIsoRect(TKRect& rect) {
  // The footprint starts at the cell under the view; its size comes from the building row, swapped
  // when the direction is "1" (2 by 3 becomes 3 by 2), or else from the model, at least 1 by 1.
  int x = 0, y = 0;
  cellUnderView(x, y);
  int w = 1, h = 1;
  if (m_model != nullptr && m_model->buildingRow != nullptr &&
      m_model->buildingRow->gridWidth > 0) {
    w = m_model->buildingRow->gridWidth;
    h = m_model->buildingRow->gridHeight;
    if (m_model->direction == "1") std::swap(w, h);
  } else if (m_model != nullptr) {
    w = std::max(1, m_model->gridWidth);
    h = std::max(1, m_model->gridHeight);
  }
  rect = TKRect(x, y, w, h);
}

bool TKIsoPlayerNpc::checkOver(int gx, int gy) {
  if (m_model == nullptr) return false;
  const int w = std::max(1, m_model->gridWidth);
  const int h = std::max(1, m_model->gridHeight);
  // Both ends are inclusive, so a 1 by 1 model at (10, 10) answers true for x and y from 10 to 11.
  return gx >= m_model->isoX && gx <= m_model->isoX + w && gy >= m_model->isoY &&
         gy <= m_model->isoY + h;
}

void TKIsoPlayerNpc::drawIsoGrid() {
  if (m_model == nullptr) return;
  const int x0 = m_model->isoX, y0 = m_model->isoY;
  const int w = std::max(1, m_model->gridWidth), h = std::max(1, m_model->gridHeight);
  // Lines are drawn relative to the view's origin, each running one cell past the footprint.
  const CCPoint origin = TKMap::gridToOpengl(x0, y0);
  glLineWidth(1.5f);
  // A visible red while the place is refused, green otherwise.
  if (isGridToRed) {
    ccDrawColor4B(255, 0, 0, 255);
  } else {
    ccDrawColor4B(0, 255, 0, 255);
  }
  for (int x = x0; x <= x0 + w; ++x) {
    ccDrawLine(TKMap::gridToOpengl(x, y0 - 1) - origin,
               TKMap::gridToOpengl(x, y0 + h + 1) - origin);
  }
  for (int y = y0; y <= y0 + h; ++y) {
    ccDrawLine(TKMap::gridToOpengl(x0 - 1, y) - origin,
               TKMap::gridToOpengl(x0 + w + 1, y) - origin);
  }
  // Restores a transparent white and line width 1 for later drawing.
  ccDrawColor4B(255, 255, 255, 0);
  glLineWidth(1);
}

}  // namespace TillKeep

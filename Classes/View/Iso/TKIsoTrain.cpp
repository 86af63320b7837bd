/*
 * Shows the train building in one of four looks: locked, under construction, construction
 * complete, or working. It handles the paid repair of the locked train, opens the order dialog,
 * and drives the train away and back on the clock. initData chooses m_skinName from the train
 * manager and the model, and initSkin builds the nodes for that name; an empty name means the
 * working train. The repair is charged before the "building/Buy" reply arrives and refunded if the
 * server refuses. On each tick, the session's trainOrderStart decides when the train gives up its
 * order ("order/OrderDelete") and leaves, and when it returns. m_away, m_moving and
 * m_giveUpPending block taps and further ticks while a drive or reply is outstanding.
 */
#include "View/Iso/TKIsoTrain.h"

#include <algorithm>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/TKLayerUtil.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKPopup.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTrainNode.h"

using namespace engine2d;

namespace TillKeep {

// m_skinName is compared with these three names; an empty name selects the working train instead.
const char* const TKIsoTrain::kLockedLook = "Train_Idle_1_SW";
const char* const TKIsoTrain::kConstructionLook = "Train_construction_1_SW";
const char* const TKIsoTrain::kCompleteLook = "Train_ConstructComplete_1_SW";

namespace {

// This notification is re-sent when the model's construction state changes; onTrainModelChange
// listens for it.
const char* const kStateChange = "WORKSHOP_STATE_CHANGE";
// The level passed to levelCheck_function; a true result ends the tap.
const int kTrainLevel = 18;
// A refused give-up is asked again after this many seconds.
const int kGiveUpRetrySeconds = 60;
// The train node's states.
enum { kEmpty = 0, kFull = 1, kBack = 2, kLeave = 3, kIdle = 4, kConstructComplete = 5 };

// Session, player and the stage may be null, and every caller checks before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKTrainManager* trains() { return TKTrainManager::shared(); }

// A floating text: (0, 0) is the centre of the screen, any other point a
// grid position on the stage.
void floatText(const std::string& message, const CCPoint& at) {
  TKShowScrollingText::create(message, at, 3.0f, ccBLACK, 32.0f);
}

// The tutorial arrow is removed before the next step is posted.
void postGuide(const char* step) {
  TKTAManager::shared()->removeArrow();
  NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create(step));
}

// Negative prices count as zero, so a cost of -5 charges nothing and skips its balance check in
// unlockTrain.
int costOf(int value) { return std::max(0, value); }

}  // namespace

// The class name is set so that instanceof("TKIsoTrain") matches this view.
TKIsoTrain* TKIsoTrain::create() {
  auto* view = new TKIsoTrain();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  view->setClassName("TKIsoTrain");
  return view;
}

TKIsoTrain::~TKIsoTrain() {
  // The manager's pointer is cleared only when it still points at this view.
  if (TKTrainManager::shared()->gettrain() == this) TKTrainManager::shared()->settrain(nullptr);
  CC_SAFE_RELEASE(m_ownRow);
}

bool TKIsoTrain::init() {
  // The workshop's own state starts as every workshop's does.
  if (!TKIsoWorkshop::init()) return false;
  m_completeAnim = nullptr;
  m_trainNode = nullptr;
  m_constructNode = nullptr;
  m_away = false;
  m_moving = false;
  m_unlockPending = false;
  m_giveUpPending = false;
  m_skinName = kCompleteLook;
  return true;
}

// Retaining before releasing keeps the row alive when the same row is passed again.
void TKIsoTrain::keepRow(TKBuildingDefault* row) {
  CC_SAFE_RETAIN(row);
  CC_SAFE_RELEASE(m_ownRow);
  m_ownRow = row;
}

CCPoint TKIsoTrain::gridPoint(int x, int y) const { return TKMap::gridToOpengl(x, y); }

// -- looks -------------------------------------------------------------------------

void TKIsoTrain::initData(TKEntity* model) {
  // removeObserver runs before addObserver, so calling initData again registers only once.
  TKIsoWorkshop::initData(model);
  // The train follows its own model's construction, not the workshop's looks.
  NotifyUtil::shared()->removeObserver(this, kStateChange);
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(TKIsoTrain::onTrainModelChange),
                                    kStateChange, nullptr);
  if (m_model == nullptr) return;
  m_model->setState();
  TKTrainManager* manager = trains();
  // The order of the tests matters: locked without a train wins, then constructing, then complete.
  // Any other state keeps the previous name, which init sets to the complete look.
  if (manager->getisLockedTrain() && !manager->gethasTrain()) {
    m_skinName = kLockedLook;
  } else if (m_model->getBuildState() == TKEntity::kConstructing) {
    m_skinName = kConstructionLook;
  } else if (m_model->getBuildState() == TKEntity::kConstructionComplete) {
    m_skinName = kCompleteLook;
  }
  if (manager->gethasTrain()) {
    // With a train present and construction finished, the name is cleared for the working look,
    // and the train stands at kWorkingGridX instead of kGridX.
    if (!m_model->isConstructing() && !m_model->isConstructionComplete()) {
      m_skinName.clear();
      m_model->isoX = TKTrainManager::kWorkingGridX;
    } else {
      m_model->isoX = TKTrainManager::kGridX;
    }
    m_model->isoY = TKTrainManager::kGridY;
    // m_gridPoint is also where the floating texts appear.
    m_gridPoint = CCPoint(static_cast<float>(m_model->isoX), static_cast<float>(m_model->isoY));
  }
}

void TKIsoTrain::placeLookNode(CCNode* skin, CCNode* node, float width, float height, int e) {
  const int x = m_model->isoX;
  const int y = m_model->isoY;
  // The footprint comes from the building row when there is one, otherwise from the model; a zero
  // or negative size falls back to the manager's constants.
  int w = m_buildingDef != nullptr ? m_buildingDef->gridWidth : m_model->gridWidth;
  int h = m_buildingDef != nullptr ? m_buildingDef->gridHeight : m_model->gridHeight;
  if (w < 1) w = TKTrainManager::kWidth;
  if (h < 1) h = TKTrainManager::kHeight;
  skin->addChild(node);
  const CCPoint far = gridPoint(x + w + 4, y + h - 4);
  const CCPoint origin = gridPoint(x, y);
  node->setPosition(far - origin + CCPoint(-220, 10));
  setPosition(origin);
  const CCPoint at = getPosition();
  setDisplayContentRect(CCRect(at.x, at.y, width, height - 20));
  // The rectangle starts at the view's position, and the offset adds the rest. The result has its
  // left edge at gridPoint(x, y + h - e).x - 80 and its bottom at far.y + 20, since the height
  // subtracted is height - 20. contentOffset keeps that placement through later moves.
  setContentPositionOffset(gridPoint(x, y + h - e).x - at.x - 80, far.y - at.y + height, true);
}

void TKIsoTrain::initSkin() {
  if (m_model == nullptr) return;
  stopAllActions();
  // Every old child goes, and every node pointer is cleared, so no branch below can reach a
  // removed node.
  if (getChildrenCount() > 0) removeAllChildrenWithCleanup(true);
  m_trainNode = nullptr;
  m_constructNode = nullptr;
  m_workshopNode = nullptr;
  m_completeAnim = nullptr;
  m_ripeNode = nullptr;
  m_moving = false;
  CCNode* skin = CCNode::create();
  setSkin(skin);
  if (m_skinName.empty()) {
    m_trainNode = TKTrainNode::create();
    // The working train starts full or empty according to isFull.
    m_trainNode->setState(isFull() ? kFull : kEmpty, false, nullptr);
    placeLookNode(skin, m_trainNode, m_trainNode->getWidth(), m_trainNode->getHeight(), 4);
    // A train already leaving when the skin is built goes straight through leaveComplete. That
    // parks it hidden at kAwayGridX, and leaveComplete clears m_moving again.
    if (TKTrainOrderUtil::shared()->isTrainLeaving()) {
      // Away when the farm is built: it starts hidden beyond the farm.
      m_away = true;
      m_moving = true;
      leaveComplete(nullptr);
    }
  } else if (m_skinName == kLockedLook || m_skinName == kConstructionLook) {
    m_trainNode = TKTrainNode::create();
    // The locked look plays the node's kIdle state, and the construction look plays
    // kConstructComplete.
    m_trainNode->setState(m_skinName == kLockedLook ? kIdle : kConstructComplete, false, nullptr);
    placeLookNode(skin, m_trainNode, m_trainNode->getWidth(), m_trainNode->getHeight(), 4);
  } else if (m_skinName == kCompleteLook) {
    m_constructNode = TKConstructCompleteAnimation::create();
    m_constructNode->setState_workshop(2, false, nullptr);
    placeLookNode(skin, m_constructNode, m_constructNode->getWidth(),
                  m_constructNode->getHeight(), 3);
  }
  addChild(skin);
  TKIsoEntity::initSkin();
}

void TKIsoTrain::initSkin2() {
  m_skinName = kCompleteLook;
  initSkin();
}

// After the construction show ends, the view switches to the working look and the manager records
// that a train exists.
void TKIsoTrain::onFinishedShow() {
  m_skinName.clear();
  initSkin();
  trains()->sethasTrain(true);
}

void TKIsoTrain::adjustAniPos() {
  if (m_completeAnim != nullptr) m_completeAnim->setPosition(CCPoint(0, -200));
}

void TKIsoTrain::onTrainModelChange(CCObject* /*sender*/) {
  // The construction time is over: the finished look until the player's tap.
  if (m_model == nullptr || m_model->dataId < 1) return;
  if (m_model->getBuildState() == TKEntity::kConstructionComplete && m_skinName != kCompleteLook) {
    initSkin2();
  }
}

CCArray* TKIsoTrain::getStatusTips() {
  // Tips exist only while constructing; every other state returns null.
  if (m_model == nullptr || m_model->getBuildState() != TKEntity::kConstructing ||
      m_buildingDef == nullptr) {
    return nullptr;
  }
  return CCArray::create(CCString::create(m_buildingDef->name), nullptr);
}

bool TKIsoTrain::isFull() {
  TKGameSession* s = session();
  CCArray* orders = s != nullptr ? s->getTrainOrderlist() : nullptr;
  // A missing or empty order list counts as full.
  if (orders == nullptr || orders->count() == 0) return true;
  for (unsigned int i = 0; i < orders->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(orders->objectAtIndex(i));
    // The loop stops at the first entry. A non-order entry returns true, and an order with output
    // returns false, even if later entries differ. Orders [no output, with output] give false.
    if (order == nullptr) return true;
    if (!order->orderOutput.empty()) return false;
  }
  return true;
}

// -- tap ---------------------------------------------------------------------------

void TKIsoTrain::onClick() {
  if (visiting() || m_model == nullptr) return;
  if (levelCheck_function(kTrainLevel, text("levelInfo_train"))) return;
  TKGameSession* s = session();
  if (s != nullptr) {
    const std::string guide = TKTAConfig::shared()->getActionState("train");
    // Tutorial steps are posted before the order-data and motion check, so they fire even when
    // that check ends the tap.
    if (s->userGuidePending2 != 0 && guide == "1") postGuide("clickTrain1");
    if (s->userGuidePending3 != 0 && guide == "2") postGuide("clickTrain2");
  }
  // Taps do nothing without order data, or while the train is away or driving.
  if (!TKTrainOrderUtil::shared()->hasOrderData() || m_away || m_moving) return;

  if (m_model->dataId < 1) {
    // The locked train: the repair.
    if (m_unlockPending) {
      floatText(text("buildingNotReadyToClick"), m_gridPoint);
      return;
    }
    TKPlayer* me = player();
    const int price = m_buildingDef != nullptr ? costOf(m_buildingDef->coin_cost) : 0;
    if (me != nullptr && me->coin < price) {
      // Only coins are checked before the confirm is shown, and the shortfall is shown: price 500
      // with 320 coins asks for 180.
      TKRechargeLayer::showLackCoin(price - me->coin);
      return;
    }
    m_unlockPending = true;
    TKConfirmLayer* confirm = TKConfirmLayer::shared();
    // The question names the price the repair takes.
    confirm->setInfo(TKLocalization::sharedLocalization()->getTextEx(
        "unlockTrainConfirm", std::to_string(price).c_str()));
    confirm->setOkTextStr(text("TrainRepair"));
    confirm->setCancelTextStr(text("cancel"));
    confirm->setType(TKConfirmLayer::NORMAL);
    confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKIsoTrain::unlockTrain)));
    confirm->setCancelFunction(
        CCCallFunc::create(this, callfunc_selector(TKIsoTrain::cancelUnlockTrain)));
    confirm->setCloseFunction(
        CCCallFunc::create(this, callfunc_selector(TKIsoTrain::cancelUnlockTrain)));
    TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
    return;
  }
  // Constructing opens the speed-up popup, and construction complete finishes the build. Any other
  // state opens the order dialog for the manager's station.
  switch (m_model->getBuildState()) {
    case TKEntity::kConstructing:
      displaySpeedCreatePopup();
      break;
    case TKEntity::kConstructionComplete:
      doConstructCompleteAction(true, m_constructNode);
      break;
    default: {
      TKTrainOrderLayer* dialog = TKTrainOrderLayer::shared();
      dialog->initData(trains()->getstation(), this);
      if (TKPopup* popup = dialog->getPopup()) {
        TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
      }
      break;
    }
  }
}

// -- repair ------------------------------------------------------------------------

void TKIsoTrain::unlockTrain() {
  TKPlayer* me = player();
  if (m_model == nullptr || m_buildingDef == nullptr || me == nullptr) {
    m_unlockPending = false;
    return;
  }
  const int coins = costOf(m_buildingDef->coin_cost);
  const int cash = costOf(m_buildingDef->cash_cost);
  // Coins are checked again when the player confirms, because the confirm stands between the first
  // check and the charge.
  if (coins != 0 && me->coin < coins) {
    floatText(text("coinNotEnough"), m_gridPoint);
    m_unlockPending = false;
    return;
  }
  if (cash != 0 && me->points < cash) {
    // Cash is checked as coins are: the repair never leaves it negative.
    m_unlockPending = false;
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  // Payment is taken before the reply. The amounts are kept so that buyFailCallBack can pass them
  // back negated.
  me->updateCashAndCoin(cash, coins);
  m_paidCoins = coins;
  m_paidCash = cash;
  flyInput(CCArray::create(CCString::createWithFormat("100021:%d", coins), nullptr));

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/Buy");
  command->add("itemid", std::to_string(TKModelRows::idOf(m_buildingDef)));
  command->add("itemtype", m_buildingDef->type);
  command->add("iso_x", m_model->isoX);
  command->add("iso_y", m_model->isoY);
  command->add("dataid", 0);
  sendCommand(command, callfuncO_selector(TKIsoTrain::buySucCallBack),
              callfuncO_selector(TKIsoTrain::buyFailCallBack));

  // The construction look and state are set before the reply; buyFailCallBack undoes them.
  m_skinName = kConstructionLook;
  initSkin();
  m_model->setBuildingState(TKEntity::kConstructing);
  trains()->setisLockedTrain(false);
}

void TKIsoTrain::cancelUnlockTrain() { m_unlockPending = false; }

void TKIsoTrain::buySucCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data != nullptr && m_model != nullptr) {
    // The server's dataid and place_time replace the local ones, and the view's tag follows the
    // dataid.
    m_model->dataId = data->valueForKey("dataid")->intValue();
    m_model->placeTime = data->valueForKey("place_time")->intValue();
    setTag(m_model->dataId);
  }
  // Once the purchase is confirmed, the paid amounts are cleared, so nothing remains to refund.
  m_paidCoins = 0;
  m_paidCash = 0;
  cancelUnlockTrain();
}

void TKIsoTrain::buyFailCallBack(CCObject* /*result*/) {
  // The server kept the train locked: so does the screen, and the price
  // comes back.
  if (TKPlayer* me = player()) me->updateCashAndCoin(-m_paidCash, -m_paidCoins);
  m_paidCoins = 0;
  m_paidCash = 0;
  if (m_model != nullptr) {
    // A dataId of -1 sends the next tap down the repair path again.
    m_model->dataId = -1;
    m_model->placeTime = 0;
    m_model->setBuildingState(TKEntity::kNew);
  }
  trains()->setisLockedTrain(true);
  m_skinName = kLockedLook;
  initSkin();
  cancelUnlockTrain();
}

// -- drives ------------------------------------------------------------------------

void TKIsoTrain::trainLeave(int state) {
  // stopAllActions cancels any earlier drive, so its completion callback cannot run after this
  // one. leaveComplete then parks the train hidden at kAwayGridX.
  if (m_model == nullptr || m_trainNode == nullptr) return;
  m_away = true;
  m_moving = true;
  m_trainNode->setState(state, true, nullptr);
  stopAllActions();
  runAction(CCSequence::create(
      CCMoveTo::create(kDriveSeconds, gridPoint(kLeaveGridX, m_model->isoY)),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoTrain::leaveComplete), nullptr), nullptr));
}

void TKIsoTrain::leaveComplete(CCObject* /*sender*/) {
  if (m_model == nullptr || m_trainNode == nullptr) return;
  m_trainNode->setState(kEmpty, false, nullptr);
  setPosition(gridPoint(kAwayGridX, m_model->isoY));
  m_trainNode->setVisible(false);
  m_moving = false;
}

void TKIsoTrain::trainBack() {
  if (m_model == nullptr || m_trainNode == nullptr) return;
  m_away = false;
  m_moving = true;
  stopAllActions();
  // The train reappears at kBackGridX and drives over kDriveSeconds to its own cell.
  setPosition(gridPoint(kBackGridX, m_model->isoY));
  m_trainNode->setState(kBack, true, nullptr);
  m_trainNode->setVisible(true);
  runAction(CCSequence::create(
      CCMoveTo::create(kDriveSeconds, gridPoint(m_model->isoX, m_model->isoY)),
      CCCallFuncO::create(this, callfuncO_selector(TKIsoTrain::backComplete), nullptr), nullptr));
}

void TKIsoTrain::backComplete(CCObject* /*sender*/) {
  // Clearing m_moving here re-enables taps and the clock.
  if (m_trainNode != nullptr) m_trainNode->setState(kEmpty, true, nullptr);
  m_away = false;
  m_moving = false;
}

// -- clock -------------------------------------------------------------------------

void TKIsoTrain::onGameTick() {
  if (visiting() || m_model == nullptr) return;
  // While it is built the model follows the clock; its state change shows
  // the finished look.
  if (m_model->dataId >= 1 && m_model->level == 0) m_model->setState();
  // The second-by-second work runs in the float overload.
  onGameTick(1.0f);
}

void TKIsoTrain::onEnterFrame() { onEnterFrame(1.0f / 60.0f); }

// Only while driving, and only while parented to the stage's building layer, is renderScene called
// for the train on each frame.
void TKIsoTrain::onEnterFrame(float /*dt*/) {
  if (!m_moving) return;
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage != nullptr && getParent() == stage->getBuildingLayer()) {
    TKLayerUtil::shared()->renderScene(stage->getBuildingLayer(), this);
  }
}

void TKIsoTrain::onGameTick(float /*dt*/) {
  if (visiting() || !trains()->gethasTrain() || m_model == nullptr || m_trainNode == nullptr) {
    return;
  }
  // No tick acts while a give-up reply is outstanding or a drive is running.
  if (m_giveUpPending || m_moving) return;
  TKGameSession* s = session();
  // Without a start time there is no train to give up or bring back.
  if (s == nullptr || s->trainOrderStart <= 0) return;
  const long long now = CommUtil::getCurrentTime();
  const long long start = s->trainOrderStart;
  if (!m_away) {
    // The train stays while the order window lasts and until any retry time has passed. With start
    // 1000 and a failure at 1200, no new give-up happens before 1260.
    if (now < start + kOrderWindow || now < m_giveUpRetryAt) return;
    // Any open popup, such as the order dialog, is closed before the train leaves.
    TKPopupManager::shared()->closePopup();
    m_giveUpPending = true;
    trainLeave(2);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("order/OrderDelete");
    command->add("ordertype", 4);
    command->add("itemindex", 0);
    command->add("order_input", "");
    command->add("ore_order_count", 0);
    command->add("userDelete", 0);
    sendCommand(command, callfuncO_selector(TKIsoTrain::giveUpSuccess),
                callfuncO_selector(TKIsoTrain::giveUpFailed));
    m_away = true;
  } else if (now >= start) {
    TKPopupManager::shared()->closePopup();
    trainBack();
    m_away = false;
  }
}

void TKIsoTrain::giveUpSuccess(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* item = reply != nullptr ? reply->getResultData() : nullptr;
  // The new orders are read from the reply's nested "data" dictionary.
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  TKGameSession* s = session();
  if (data != nullptr && s != nullptr) {
    CCArray* list = s->getTrainOrderlist();
    CCObject* orders = data->objectForKey("trainOrderlist");
    if (list != nullptr) {
      list->removeAllObjects();
      auto add = [list](CCObject* value) {
        auto* dict = dynamic_cast<CCDictionary*>(value);
        if (dict == nullptr) return;
        TKUserOrder* order = TKUserOrder::create();
        order->setData(dict);
        list->addObject(order);
      };
      // The order list may arrive as a dictionary or as an array. Entries that are not
      // dictionaries are skipped, and the old list is emptied first.
      if (auto* dict = dynamic_cast<CCDictionary*>(orders)) {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dict, element) { add(element->getObject()); }
      } else if (auto* array = dynamic_cast<CCArray*>(orders)) {
        for (unsigned int i = 0; i < array->count(); ++i) add(array->objectAtIndex(i));
      }
    }
    // Reward and start are replaced only when both keys are present, so a partial reply leaves
    // both unchanged.
    if (data->objectForKey("trainOrderReward") != nullptr &&
        data->objectForKey("trainOrderStart") != nullptr) {
      s->trainOrderReward = data->valueForKey("trainOrderReward")->getCString();
      s->trainOrderStart = data->valueForKey("trainOrderStart")->intValue();
    }
  }
  m_giveUpPending = false;
}

void TKIsoTrain::giveUpFailed(CCObject* /*result*/) {
  // The server keeps the train at the station: so does the screen. The
  // clock asks again a little later rather than every second.
  m_giveUpPending = false;
  m_giveUpRetryAt = CommUtil::getCurrentTime() + kGiveUpRetrySeconds;
  // initSkin rebuilds the working train at the station, stopping the leave drive that trainLeave
  // started. Clearing m_away sends the next tick back to the waiting branch.
  initSkin();
  m_away = false;
}

}  // namespace TillKeep

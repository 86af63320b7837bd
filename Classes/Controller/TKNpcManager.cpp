/*
 * Places the farm's visitors on the iso stage and keeps the references and flags they share: the
 * order visitor, the order truck, the postman, the banker and the gift building. start() decides
 * which visitors appear from the player's level and the session's data, then schedules onGameTick
 * once a second, which brings the order visitor when its cool-down runs out. Every visitor's model
 * is made by buildModel, then its view is skinned and added to the building layer. The order
 * visitor and the truck are retained and reused while they still have a parent. The gift flow runs
 * getGiftCardReward, then rewardCB, and on a refusal giftRefused.
 */
#include "Controller/TKNpcManager.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Iso/TKIsoTruck.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const int kBuildingLayerTag = 1300;
// The gift building's item id; addGiftBuild creates it from the text "200010", so both must stay
// equal.
const int kGiftBuildingId = 200010;
// Database key of the truck's building row; that row's grid size replaces the 1x1 the truck model
// starts with.
const int kTruckRowId = 200009;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
// Level 0 without an active player, so every level gate in start() fails.
int playerLevel() { return player() != nullptr ? player()->level : 0; }

// Null when there is no session, no list, an empty list, or a first entry that is not a
// TKUserOrder.
TKUserOrder* firstVisitorOrder() {
  TKGameSession* s = session();
  if (s == nullptr || s->npcOrderList == nullptr || s->npcOrderList->count() == 0) return nullptr;
  return dynamic_cast<TKUserOrder*>(s->npcOrderList->objectAtIndex(0));
}

// A compensation record whose "create_time" is not earlier than the last
// login is due.
bool compensationDue() {
  TKGameSession* s = session();
  CCDictionary* record = s != nullptr ? s->getgodReward() : nullptr;
  // No record or no player means nothing is due.
  if (record == nullptr || player() == nullptr) return false;
  return record->valueForKey("create_time")->intValue() >= player()->lastLoginTime;
}

}  // namespace

TKNpcManager* TKNpcManager::shared() {
  // Function-local static made on the first call; the pointer is never deleted.
  static TKNpcManager* s_instance = new TKNpcManager();
  return s_instance;
}

TKNpcManager::TKNpcManager() {
  // Starts with a retained empty order, so gettruckRewardData returns non-null until a setter
  // passes null.
  truckRewardData = TKUserOrder::create();
  truckRewardData->retain();
}

TKNpcManager::~TKNpcManager() {
  CC_SAFE_RELEASE(OrderNpc);
  CC_SAFE_RELEASE(truckRewardData);
  CC_SAFE_RELEASE(truck);
  CC_SAFE_RELEASE(giftCollecting);
}

void TKNpcManager::setOrderNpc(TKIsoPlayerNpc* npc) {
  // Retains before it releases, so setting the same visitor again does not free it in between.
  CC_SAFE_RETAIN(npc);
  CC_SAFE_RELEASE(OrderNpc);
  OrderNpc = npc;
}

void TKNpcManager::settruckRewardData(TKUserOrder* data) {
  CC_SAFE_RETAIN(data);
  CC_SAFE_RELEASE(truckRewardData);
  truckRewardData = data;
}

// The idle text is stored under "idle" only when given. Every model gets the first visitor order
// as npcData when one exists, which addTruck then clears.
TKPlayerNpc* TKNpcManager::buildModel(const char* key, const char* type, int x, int y, int w, int h,
                                      int itemId, const CCPoint& end, const char* idle) {
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->baseCacheKey = key;
  model->type = type;
  model->isoX = x;
  model->isoY = y;
  model->gridWidth = w;
  model->gridHeight = h;
  model->itemId = itemId;
  model->endPoint = end;
  if (idle != nullptr) {
    CCDictionary* info = CCDictionary::create();
    info->setObject(CCString::create(idle), "idle");
    model->setassetposinfo(info);
  }
  if (TKUserOrder* order = firstVisitorOrder()) model->setnpcData(order);
  return model;
}

void TKNpcManager::addToStage(TKIsoEntity* view) {
  if (TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage()) {
    stage->addIsoObject(view, kBuildingLayerTag, 0, true);
  }
}

void TKNpcManager::start() {
  // Calling stop() first keeps repeated starts from scheduling the tick twice, and it clears
  // isLeaving.
  stop();
  TKGameSession* s = session();
  const int level = playerLevel();
  // The order visitor needs a waiting order and level 5 or more, while the truck needs level 4 or
  // more. At level 4 the truck comes but the visitor does not.
  if (s != nullptr && s->npcOrderList != nullptr && s->npcOrderList->count() > 0 && level > 4) {
    addOrderSuc(nullptr);
  }
  if (level > 3) addTruck();
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKNpcManager::onGameTick), this, 1.0f, false);
  // The first due start sends the compensation postman and sets GiveThankData, so the
  // doPostManAction call right after sends no letter postman until compensationEnd. Later due
  // starts in the same process place the gift building instead.
  if (compensationDue()) {
    if (!compensationSent) {
      compensationSent = true;
      GiveThankData = true;
      addPostman(3);
    } else {
      addGiftBuild();
    }
  }
  doPostManAction();
  // The banker comes at level 15 whatever the buy level, at level 25 only when growthFundBuyLevel
  // is nonzero, and never below 10, while visiting, or when growthFundClose is 1.
  if (s != nullptr && !visiting() && s->growthFundClose != 1 &&
      ((level >= 10 && level <= 20) || (level > 20 && s->growthFundBuyLevel != 0))) {
    addBanker();
  }
}

void TKNpcManager::stop() {
  isLeaving = false;
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKNpcManager::onGameTick), this);
}

void TKNpcManager::onGameTick(float) {
  TKUserOrder* order = firstVisitorOrder();
  // coolTime 0 means no order is waiting for its visitor.
  if (order == nullptr || order->coolTime == 0) return;
  // With coolTime 1000, time 999 returns here and time 1000 goes on. Zeroing coolTime makes the
  // visitor come only once.
  if (order->coolTime - CommUtil::getCurrentTime() > 0) return;
  order->coolTime = 0;
  // The first arrival of the process appears in place; later ones walk in.
  addNpc(npcWalkIn, false);
  npcWalkIn = true;
}

void TKNpcManager::addOrderSuc(CCObject* result) {
  TKGameSession* s = session();
  if (s == nullptr) return;
  if (result != nullptr) {
    auto* r = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = r != nullptr ? r->getResultData() : nullptr;
    if (data == nullptr) return;
    TKUserOrder* order = TKUserOrder::create();
    order->setData(data);
    if (s->npcOrderList == nullptr) {
      s->npcOrderList = CCArray::create();
      s->npcOrderList->retain();
    }
    // Only one visitor order is kept: the new order replaces slot 0.
    if (s->npcOrderList->count() > 0) {
      s->npcOrderList->replaceObjectAtIndex(0, order);
    } else {
      s->npcOrderList->addObject(order);
    }
  }
  TKUserOrder* first = firstVisitorOrder();
  // Only an order without a cool-down is placed at once, and only while useGuide1 is 0.
  if (first != nullptr && first->coolTime == 0 && s->useGuide1 == 0) addNpc(false, false);
}

void TKNpcManager::addNpc(bool walkIn, bool) {
  if (visiting()) return;
  // At most one order visitor. One that is still on the stage stops this call, while a detached
  // one is released and rebuilt.
  if (OrderNpc != nullptr) {
    if (OrderNpc->getParent() != nullptr) return;
    CC_SAFE_RELEASE_NULL(OrderNpc);
  }
  TKPlayerNpc* model =
      buildModel("Girl", "ORDER_NPC", 30, 30, 2, 2, 1, CCPoint(60, -31), "0,65,0,0");
  TKIsoPlayerNpc* view = TKIsoPlayerNpc::create();
  view->initData(model);
  view->initSkin();
  addToStage(view);
  // Retains the autoreleased view.
  setOrderNpc(view);
  if (walkIn) view->npcAppear(2, -1);
  ++OrderNpcCount;
}

void TKNpcManager::addTruck() {
  if (truck != nullptr) {
    if (truck->getParent() != nullptr) return;
    CC_SAFE_RELEASE_NULL(truck);
  }
  TKPlayerNpc* model = buildModel("Truck", "", 37, 25, 1, 1, 0, CCPoint(59, 110), nullptr);
  // The truck carries no order, so this clears the npcData that buildModel set.
  model->setnpcData(nullptr);
  auto* row =
      dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(kTruckRowId));
  model->buildingRow = row;
  // The row's grid size is used only when its width is positive.
  if (row != nullptr && row->gridWidth > 0) {
    model->gridWidth = row->gridWidth;
    model->gridHeight = row->gridHeight;
  }
  model->setbuilding(orderBuilding);
  TKIsoTruck* view = TKIsoTruck::create();
  view->initData(model);
  view->initSkin();
  addToStage(view);
  TKGameSession* s = session();
  // truckAppear plays at most once per process, and only after setIsFirstTruck(true) while
  // useGuide1 is nonzero.
  if (s != nullptr && s->useGuide1 != 0 && IsFirstTruck) {
    view->truckAppear();
    IsFirstTruck = false;
  }
  // A direct retain is enough because the truck field was null or released above.
  view->retain();
  truck = view;
}

void TKNpcManager::addPostman(int kind) {
  // The postman view is not kept, so each call adds a new one.
  if (visiting()) return;
  TKPlayerNpc* model =
      buildModel("Kangaroo", "POSTMAN_NPC", 60, -35, 1, 1, 0, CCPoint(63, 100), "0,25,0,0");
  TKIsoPlayerNpc* view = TKIsoPlayerNpc::create();
  view->initData(model);
  view->initSkin();
  addToStage(view);
  if (kind == 1) {
    view->doPostLetterAction();
    return;
  }
  // Kinds other than 1 move the model's iso position to 57,22 after the view was placed.
  model->isoX = 57;
  model->isoY = 22;
  if (kind == 2) {
    view->doPostPackageAction();
  } else {
    view->doPostCompensationAction();
  }
}

void TKNpcManager::doPostManAction() {
  TKGameSession* s = session();
  TKPlayer* me = player();
  CCDictionary* letters = s != nullptr ? s->getThanksLetterData() : nullptr;
  // The letter postman is considered only when the last login was on an earlier day and letters
  // wait. Otherwise GiveThankData is set and "ThankLetterBox" is posted.
  if (me != nullptr && !CommUtil::isInSameDay(me->lastLoginTime) && letters != nullptr &&
      letters->count() > 0) {
    if (!GiveThankData) addPostman(1);
    return;
  }
  GiveThankData = true;
  NotifyUtil::shared()->postNotification("ThankLetterBox");
}

void TKNpcManager::compensationEnd() {
  // Clearing the flag lets doPostManAction send the letter postman now.
  GiveThankData = false;
  doPostManAction();
}

void TKNpcManager::addBanker() {
  if (visiting()) return;
  // The first banker of the process stands at 60,-32, and later ones stand at the post constants.
  const int x = BankerIsInit ? kBankerPostX : 60;
  const int y = BankerIsInit ? kBankerPostY : -32;
  TKPlayerNpc* model =
      buildModel("Banker", "BANKER_NPC", x, y, 2, 2, 2, CCPoint(60, -32), "0,65,0,0");
  TKIsoPlayerNpc* view = TKIsoPlayerNpc::create();
  view->initData(model);
  view->initSkin();
  addToStage(view);
  BankerIsInit = true;
}

// -- gift building -------------------------------------------------------------------------

TKIsoUnmoveable* TKNpcManager::_getGiftBuild() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  CCArray* found = stage->getEntitiesByItemId(kGiftBuildingId);
  // Returns the first entity with the gift item id that is a TKIsoUnmoveable.
  for (unsigned int i = 0; i < found->count(); ++i) {
    if (auto* building = dynamic_cast<TKIsoUnmoveable*>(found->objectAtIndex(i))) return building;
  }
  return nullptr;
}

void TKNpcManager::addGiftBuild() {
  if (visiting()) return;
  // An existing gift building only gets its skin reset, so a second one is never added.
  if (TKIsoUnmoveable* gift = _getGiftBuild()) {
    gift->resetGiftBuildSkin();
    return;
  }
  TKIsoUnmoveable* gift = TKIsoUnmoveable::create();
  gift->initDataById(CCString::create("200010"));
  // Nothing is added when no model is found for the id.
  if (gift->getModel() == nullptr) return;
  gift->initSkin();
  addToStage(gift);
}

void TKNpcManager::getGiftCardReward() {
  TKGameSession* s = session();
  CCDictionary* pending = s != nullptr ? s->getGiftCardReward() : nullptr;
  TKIsoUnmoveable* gift = _getGiftBuild();
  if (pending == nullptr || gift == nullptr || pending->count() == 0) return;
  CCDictElement* first = nullptr;
  // Only the first entry of the pending dictionary is collected. A key "A" with the value "5"
  // sends the reward "A:5".
  CCDICT_FOREACH(pending, first) { break; }
  if (first == nullptr) return;
  const std::string itemId = first->getStrKey();
  auto* countText = dynamic_cast<CCString*>(first->getObject());
  const std::string count = countText != nullptr ? countText->getCString() : "0";
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ThanksLetterCmd");
  command->add("count", player() != nullptr ? player()->giftCard : 0);
  command->add("action", "getGift");
  command->add("reward", itemId + ":" + count);
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKNpcManager::giftRefused), nullptr));
  // giftCollecting keeps the pending dictionary until giftRefused needs it.
  CC_SAFE_RETAIN(pending);
  CC_SAFE_RELEASE(giftCollecting);
  giftCollecting = pending;
  CCDictionary* reward = nullptr;
  // A known item is wrapped under "decoration" or "packageReward", depending on its type. An
  // unknown id passes the pending dictionary on unchanged.
  if (TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(itemId)) {
    auto* item = dynamic_cast<TKItemDefault*>(row);
    const bool decoration = item != nullptr && item->type == "decoration";
    CCDictionary* inner = CCDictionary::create();
    inner->setObject(CCString::create(count), itemId);
    reward = CCDictionary::create();
    reward->setObject(inner, decoration ? "decoration" : "packageReward");
  } else {
    reward = pending;
  }
  reward->retain();  // released by rewardCB
  BuildingUtil::buildingCollect(
      gift, reward,
      TKHandOverCall::create(this, callfuncND_selector(TKNpcManager::rewardCB), reward), true,
      CCPoint(0, 0));
  // The session's pending gift is cleared before sending, and giftRefused puts it back on failure.
  s->setGiftCardReward(nullptr);
  command->doSend();
}

void TKNpcManager::giftRefused(CCObject*) {
  TKGameSession* s = session();
  if (giftCollecting == nullptr || s == nullptr) return;
  // The items the flight put into the package go out again; the gift waits.
  CCDictElement* element = nullptr;
  // Decorations are skipped because they were not counted into the package.
  CCDICT_FOREACH(giftCollecting, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    auto* item = dynamic_cast<TKItemDefault*>(
        TKDatabaseDefault::shared()->objectForKey(element->getStrKey()));
    if (count != nullptr && item != nullptr && item->type != "decoration") {
      s->updatePackageItemCountById(element->getStrKey(), -count->intValue());
    }
  }
  s->setGiftCardReward(giftCollecting);
  CC_SAFE_RELEASE_NULL(giftCollecting);
}

void TKNpcManager::rewardCB(CCNode* node, void* reward) {
  // When the gift building is gone, the reward is released here and the flying node is removed.
  if (TKIsoUnmoveable* gift = _getGiftBuild()) {
    gift->addValueForPlayer(node, reward);  // releases the reward
    gift->resetGiftBuildSkin();
    return;
  }
  CC_SAFE_RELEASE(static_cast<CCObject*>(reward));
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

// -- forwarded calls ----------------------------------------------------------------------

void TKNpcManager::clickNpc() {
  // Each forwarded call acts only while its object is attached to the stage.
  if (OrderNpc != nullptr && OrderNpc->getParent() != nullptr) OrderNpc->onClick();
}
void TKNpcManager::clickTruck() {
  if (truck != nullptr && truck->getParent() != nullptr) truck->onClick();
}
void TKNpcManager::truckRewardBack() {
  if (truck != nullptr && truck->getParent() != nullptr) truck->rewardBack();
}
void TKNpcManager::truckLeave() {
  if (truck != nullptr && truck->getParent() != nullptr) truck->truckLeave();
}
void TKNpcManager::doTruckInputAnimation(CCArray* items) {
  if (truck != nullptr && truck->getParent() != nullptr) truck->doInputAnimation(items);
}
bool TKNpcManager::hasTruck() {
  // A truck that is still moving counts as absent.
  return truck != nullptr && truck->getParent() != nullptr && !truck->getIsMoving();
}

}  // namespace TillKeep

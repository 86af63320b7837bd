/*
 * Runs the peddler service through one never-freed instance. start() adopts the session's record,
 * places the peddler character and starts a one-second tick, and onClick routes each tap by the
 * State string derived from that record. Most actions change the record on screen first, then send
 * an ExpressCommand whose "method" names the action. Success handlers take over the reply's
 * figures, and failure handlers restore what the m_pending and m_old fields, m_collecting or
 * m_refusedOffers saved. A search or purchase finishes only after two events, the walk and the
 * reply, which meetBack joins through CanBack.
 */
#include "Controller/TKPeddlersManager.h"

#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "Model/Vip/TKGameVip.h"
#include "Support/TKLocalNotification.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/Peddler/PeddlersBuyTimesUI.h"
#include "View/Dlg/Peddler/PeddlersRestUI.h"
#include "View/Dlg/Peddler/TKPeddlerIntroLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
// True while the player looks at a friend's farm; taps and the peddler character are skipped then.
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
// Current time in seconds, the unit of every record time and of kDay and kRest.
int now() { return CommUtil::getCurrentTime(); }
int intAt(CCDictionary* d, const char* key) { return d->valueForKey(key)->intValue(); }

// Shows the localized text for `key` as a 3-second black scrolling message at the origin, size 32.
void floatMessage(const char* key) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// A null popup is skipped, so the dialog getters below can be passed straight in.
void show(TKPopup* popup) {
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}

// Every peddler request goes through this: an ExpressCommand with its "method" set; callers add
// arguments and callbacks, then send it.
TKNetCommand* express(const char* method) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ExpressCommand");
  command->add("method", method);
  return command;
}

// The reply's data dictionary, or null when the callback object is not a TKNetResult.
CCDictionary* resultData(CCObject* result) {
  auto* r = dynamic_cast<TKNetResult*>(result);
  return r != nullptr ? r->getResultData() : nullptr;
}

// The service-time offers: day count -> cash price, in this order.
CCDictionary* dayOffers() {
  // A new dictionary on each call, so changing one record's offers never touches another's.
  CCDictionary* days = CCDictionary::create();
  days->setObject(CCString::create("15"), "1");
  days->setObject(CCString::create("60"), "5");
  days->setObject(CCString::create("100"), "10");
  return days;
}

}  // namespace

TKPeddlersManager* TKPeddlersManager::shared() {
  // The lambda runs once, so init() has finished before any caller gets the instance.
  static TKPeddlersManager* s_instance = [] {
    auto* manager = new TKPeddlersManager();
    manager->init();
    return manager;
  }();
  return s_instance;
}

TKPeddlersManager::TKPeddlersManager() = default;

TKPeddlersManager::~TKPeddlersManager() {
  // Releases each object the manager retains: the record, the station, the character and the two
  // saved copies.
  CC_SAFE_RELEASE(PeddlersData);
  CC_SAFE_RELEASE(Building);
  CC_SAFE_RELEASE(PeddlerNpc);
  CC_SAFE_RELEASE(m_collecting);
  CC_SAFE_RELEASE(m_refusedOffers);
}

void TKPeddlersManager::setPeddlersData(CCDictionary* value) {
  // Retain comes before release, so setting the same dictionary again cannot free it in between.
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(PeddlersData);
  PeddlersData = value;
}

void TKPeddlersManager::setBuilding(TKIsoEntity* value) {
  CC_SAFE_RETAIN(value);
  CC_SAFE_RELEASE(Building);
  Building = value;
}

// Every state test and handler reads the record through here and treats null as no service.
CCDictionary* TKPeddlersManager::record() { return PeddlersData; }

namespace {
bool wholeNumber(CCDictionary* offer, const char* key) {
  auto* text = dynamic_cast<CCString*>(offer->objectForKey(key));
  // Accepts only 1 to 9 digits with no sign, so intValue stays in int range: "999999999" passes,
  // "1234567890" and "-5" fail.
  if (text == nullptr || text->m_sString.empty() || text->m_sString.size() > 9) return false;
  for (char c : text->m_sString) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
void addOffer(CCArray* out, CCObject* value) {
  auto* offer = dynamic_cast<CCDictionary*>(value);
  // An offer is kept only when id, cnt and price all pass; an entry that is not a dictionary is
  // dropped.
  if (offer != nullptr && wholeNumber(offer, "id") && wholeNumber(offer, "cnt") &&
      wholeNumber(offer, "price")) {
    out->addObject(offer);
  }
}
}  // namespace

CCArray* TKPeddlersManager::offersAsArray(CCObject* offers) {
  CCArray* out = CCArray::create();
  // A list keeps its order and a dictionary is walked in its element order; any other type or null
  // gives an empty list, never null.
  if (auto* array = dynamic_cast<CCArray*>(offers)) {
    for (unsigned int i = 0; i < array->count(); ++i) addOffer(out, array->objectAtIndex(i));
  } else if (auto* dict = dynamic_cast<CCDictionary*>(offers)) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) { addOffer(out, element->getObject()); }
  }
  return out;
}

void TKPeddlersManager::reset() {
  // Stops the tick and releases the station first, then clears the record and flags;
  // m_ownerGameuid stays, so start() still knows whose record was held.
  stop();
  setPeddlersData(nullptr);
  IsActivate = false;
  State.clear();
  CanBack = false;
  SearchItemId.clear();
  BuyItemIndex = 0;
  m_pendingBuyPrice = 0;
  m_pendingDaysCash = 0;
  CC_SAFE_RELEASE_NULL(m_collecting);
  CC_SAFE_RELEASE_NULL(PeddlerNpc);
}

// -- state ----------------------------------------------------------------------------

bool TKPeddlersManager::isAtService() {
  CCDictionary* d = record();
  // In service while the stored end lies ahead: serviceTime 1000 at now 999 gives 1, true; at 1000
  // it gives 0, false.
  return d != nullptr && d->objectForKey("serviceTime") != nullptr &&
         intAt(d, "serviceTime") - now() > 0;
}

bool TKPeddlersManager::isFinish() {
  CCDictionary* d = record();
  auto* item = d != nullptr ? dynamic_cast<CCDictionary*>(d->objectForKey("finalItem")) : nullptr;
  // A bought item waits for collection when finalItem is a non-empty dictionary.
  return item != nullptr && item->count() >= 1;
}

bool TKPeddlersManager::isAvaiable() {
  CCDictionary* d = record();
  auto* items = d != nullptr ? dynamic_cast<CCArray*>(d->objectForKey("selectItem")) : nullptr;
  // Only a list counts as offers, which is why every stored selectItem first goes through
  // offersAsArray.
  return items != nullptr && items->count() >= 1;
}

bool TKPeddlersManager::isCool() {
  CCDictionary* d = record();
  // The rest lasts kRest (7200 s) from perUseTime: used at 1000, still cool at 8199, no longer at
  // 8200.
  return d != nullptr && d->objectForKey("perUseTime") != nullptr &&
         intAt(d, "perUseTime") + kRest - now() > 0;
}

bool TKPeddlersManager::isOpen() {
  // Open means in service with nothing to collect, choose or wait out.
  return !isFinish() && !isAvaiable() && !isCool() && isAtService();
}

// Closed means the service time is over and no bought item is waiting; offers or a rest may still
// be recorded.
bool TKPeddlersManager::isClose() { return !isOpen() && !isFinish() && !isAtService(); }

void TKPeddlersManager::setPeddlerState() {
  // The order sets priority: item, then offers, then open, then closed. With a record one branch
  // always matches, and it replaces any IS_BUSY set by a search or purchase.
  if (record() == nullptr) return;
  if (isFinish()) {
    State = "IS_FINISH";
  } else if (isAvaiable()) {
    State = "IS_AVAIABLE";
  } else if (isOpen()) {
    State = "IS_OPEN";
  } else if (isClose()) {
    State = "IS_CLOSE";
  } else if (isCool()) {
    State = "IS_COOL";
  }
}

// -- start and stop ---------------------------------------------------------------------

void TKPeddlersManager::start() {
  TKPlayer* me = player();
  // Below kStartLevel nothing starts and nothing is reset.
  if (me == nullptr || me->level < kStartLevel) return;
  // Another player's farm (a new login): nothing of the last one's peddler.
  if (me->gameuid != m_ownerGameuid) {
    reset();
    // Stored after reset, so the next start by the same player keeps the record.
    m_ownerGameuid = me->gameuid;
  }
  // The session's record is the server's: a new load replaces whatever an
  // earlier start held (another login, or a record activated on screen).
  TKGameSession* s = session();
  CCDictionary* loaded = s != nullptr ? s->getPeddlersData() : nullptr;
  // Skipped when the session still holds the dictionary already adopted, so a restart does not
  // normalize or overwrite it again.
  if (loaded != nullptr && loaded != PeddlersData) {
    setPeddlersData(loaded);
    // Stored as a filtered list so isAvaiable and buyItemCallBack can index the offers.
    loaded->setObject(offersAsArray(loaded->objectForKey("selectItem")), "selectItem");
    // The server's record carries no day offers: the service-time dialog
    // needs them as an activation on screen makes them.
    if (loaded->objectForKey("buyTimeData") == nullptr) loaded->setObject(dayOffers(), "buyTimeData");
  }
  IsActivate = true;
  NotifyUtil::shared()->postNotification("PeddlersBox");
  setPeddlerState();
  addPeddlersNpc();
  scheduleTick();
  // Without an adopted record the flag is cleared again, so a tap opens the begin dialog; the tick
  // then returns at once on each call.
  if (record() == nullptr) IsActivate = false;
}

void TKPeddlersManager::stop() {
  // The record and the character stay, so a later start() picks up from them.
  setBuilding(nullptr);
  unscheduleTick();
}

void TKPeddlersManager::scheduleTick() {
  // The flag keeps the selector from being registered twice; it fires every 1.0 s and starts
  // unpaused.
  if (IsTicking) return;
  IsTicking = true;
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKPeddlersManager::onGameTick), this, 1.0f, false);
}

void TKPeddlersManager::unscheduleTick() {
  // The flag is cleared first so scheduleTick can register again; onGameTick may call this twice
  // in one tick.
  IsTicking = false;
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKPeddlersManager::onGameTick), this);
}

void TKPeddlersManager::addPeddlersNpc() {
  if (visiting()) return;
  // One peddler on the farm: a new start replaces the old one.
  if (PeddlerNpc != nullptr) {
    if (PeddlerNpc->getParent() != nullptr) PeddlerNpc->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(PeddlerNpc);
  }
  // Layout values for the character model, read by the view in initData and initSkin.
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->isoX = 57;
  model->isoY = 18;
  model->gridWidth = model->gridHeight = 1;
  model->itemId = 4;
  model->endPoint = CCPoint(59, 100);
  model->baseCacheKey = "Peddler";
  model->type = "PEDDLERS_NPC";
  CCDictionary* info = CCDictionary::create();
  info->setObject(CCString::create("0,25,0,0"), "idle");
  model->setassetposinfo(info);
  model->setBuildingState(static_cast<TKEntity::BuildingState>(1));
  TKIsoPlayerNpc* view = TKIsoPlayerNpc::create();
  view->initData(model);
  view->initSkin();
  TKGameController::shared()->addToIsoStageLayer(view, 0, true);
  // The stage holds the view; this retain is the manager's own reference, let go in reset, the
  // destructor or the next addPeddlersNpc.
  view->retain();
  PeddlerNpc = view;
}

// Each second: once the rest or the service has run out and no walk is pending, the state is
// derived again, the peddler cheers and the tick stops. With perUseTime 1000, serviceTime 99999
// and now 8200, rest is 0, so IS_COOL turns into IS_OPEN.
void TKPeddlersManager::onGameTick(float) {
  CCDictionary* d = record();
  if (d == nullptr) return;
  const int t = now();
  const int rest = intAt(d, "perUseTime") + kRest - t;
  const int service = intAt(d, "serviceTime") - t;
  if ((rest <= 0 || service <= 0) && State != "IS_BUSY") {
    setPeddlerState();
    if (PeddlerNpc != nullptr) PeddlerNpc->npcHappy();
    unscheduleTick();
  }
  // While IS_BUSY the tick keeps running until both have run out, then stops anyway.
  if (rest <= 0 && service <= 0) unscheduleTick();
}

// -- taps -------------------------------------------------------------------------------

void TKPeddlersManager::onClick(TKIsoEntity* tapped) {
  if (visiting()) return;
  // The level check runs on the tapped entity, else on the peddler; with neither, the player's
  // level is compared directly.
  TKIsoEntity* checker = tapped != nullptr ? tapped : PeddlerNpc;
  if (checker != nullptr) {
    // A true result from levelCheck_function ends the tap.
    if (checker->levelCheck_function(kTapLevel, text("levelInfo_peddler"))) return;
  } else if (player() == nullptr || player()->level < kTapLevel) {
    return;
  }
  // A walk under way or a pending search or purchase blocks every other action.
  if (State == "IS_BUSY" || (PeddlerNpc != nullptr && PeddlerNpc->getIsMoving())) {
    floatMessage("peddlersBusyText");
    return;
  }
  // Before activation the begin dialog is the only way in.
  if (!IsActivate) {
    openBeginPopup();
    return;
  }
  if (State == "IS_FINISH") {
    if (Building == nullptr) {
      // The item's flight starts at the tapped entity, else at the first building on the building
      // layer whose id is kStationId.
      TKIsoEntity* from = tapped;
      TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
      CCNode* layer = stage != nullptr ? stage->getBuildingLayer() : nullptr;
      CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
      for (unsigned int i = 0; from == nullptr && children != nullptr && i < children->count();
           ++i) {
        auto* station = dynamic_cast<TKIsoUnmoveable*>(children->objectAtIndex(i));
        if (station != nullptr && station->getBuildingId() == kStationId) from = station;
      }
      // With neither, the item flies from the peddler himself.
      setBuilding(from != nullptr ? from : PeddlerNpc);
    }
    doHarvestAction();
    NotifyUtil::shared()->postNotification("PeddlersBox");
  } else if (State == "IS_AVAIABLE") {
    openBackPopup();
  } else if (State == "IS_OPEN") {
    openBeginPopup();
  } else if (State == "IS_COOL") {
    openCoolPopup();
  } else if (State == "IS_CLOSE") {
    openBuyTimesPopup();
  }
}

void TKPeddlersManager::doHarvestAction() {
  // Collects only the first entry of finalItem, an item id mapped to a count string.
  CCDictionary* d = record();
  auto* final = d != nullptr ? dynamic_cast<CCDictionary*>(d->objectForKey("finalItem")) : nullptr;
  if (final == nullptr || final->count() == 0) return;
  CCDictElement* first = nullptr;
  // Breaking at once leaves `first` on the first element; the count check above keeps it non-null.
  CCDICT_FOREACH(final, first) { break; }
  const std::string itemId = first->getStrKey();
  // The key names the picture and the package entry: an item id only.
  if (itemId.empty() || itemId.find_first_not_of("0123456789") != std::string::npos) return;
  const int count = CCString::create(static_cast<CCString*>(first->getObject())->getCString())
                        ->intValue();
  // Kept until the server's answer: a refused collection puts it back.
  CC_SAFE_RELEASE(m_collecting);
  m_collecting = final;
  m_collecting->retain();

  // The reward has the shape {"packageReward": {itemId: count}}, for example {"packageReward":
  // {"12": "3"}}.
  CCDictionary* items = CCDictionary::create();
  items->setObject(CCString::create(std::to_string(count)), itemId);
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(items, "packageReward");
  reward->retain();  // handed to rewardBack
  if (Building != nullptr) {
    BuildingUtil::buildingCollect(
        Building, reward,
        TKHandOverCall::create(this, callfuncND_selector(TKPeddlersManager::rewardBack), reward),
        true, CCPoint(0, 0));
  } else {
    // Without a building nothing flies and no rewardBack follows, so the extra retain is given
    // back here.
    reward->release();
  }

  // The item is cleared on screen before the server answers; harvestRefused restores it from
  // m_collecting.
  d->setObject(CCDictionary::create(), "finalItem");
  setPeddlerState();
  TKNetCommand* command = express("doHarvest");
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::harvestCallBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::harvestRefused), nullptr));
  command->doSend();
}

// Runs when the flying icon lands. With a building, icon and reward go to addValueForPlayer; if
// the building was let go meanwhile, both are dropped here.
void TKPeddlersManager::rewardBack(CCNode* icon, void* reward) {
  if (Building != nullptr) {
    Building->addValueForPlayer(icon, reward);  // lets the reward go
    return;
  }
  CC_SAFE_RELEASE(static_cast<CCObject*>(reward));
  if (icon != nullptr) icon->removeFromParentAndCleanup(true);
}

void TKPeddlersManager::harvestCallBack(CCObject* result) {
  // Accepted: the saved copy is no longer needed, and the reply's figures replace the player's.
  CC_SAFE_RELEASE_NULL(m_collecting);
  adoptAccount(result);
}

void TKPeddlersManager::harvestRefused(CCObject*) {
  CCDictionary* d = record();
  TKGameSession* s = session();
  if (m_collecting == nullptr || d == nullptr) return;
  // The items the flight put into the package go out again; the item waits.
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_collecting, element) {
    const int count = CCString::create(static_cast<CCString*>(element->getObject())->getCString())
                          ->intValue();
    if (s != nullptr) s->updatePackageItemCountById(element->getStrKey(), -count);
  }
  // The same dictionary goes back, so isFinish is true again and the next tap collects once more.
  d->setObject(m_collecting, "finalItem");
  CC_SAFE_RELEASE_NULL(m_collecting);
  setPeddlerState();
}

// -- activation -------------------------------------------------------------------------

void TKPeddlersManager::initData() {
  // Activation on screen: no rest, one day (kDay, 86400 s) of service from now, nothing collected
  // or offered, and the day offers. The server is told afterwards.
  IsActivate = true;
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create("0"), "perUseTime");
  d->setObject(CCString::create(std::to_string(now() + kDay)), "serviceTime");
  d->setObject(CCDictionary::create(), "finalItem");
  d->setObject(CCArray::create(), "selectItem");
  d->setObject(dayOffers(), "buyTimeData");
  setPeddlersData(d);
  TKNetCommand* command = express("doActivate");
  // The command is marked resendable, and its failure undoes the activation.
  command->setCanResend(true);
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::activateRefused), nullptr));
  command->doSend();
  setPeddlerState();
}

void TKPeddlersManager::activateRefused(CCObject* result) {
  // Activated before on the server (another device): its record comes with
  // the next load. Any other refusal: the service is not running.
  auto* r = dynamic_cast<TKNetResult*>(result);
  // The checked error code leaves the local record in place; any other code, or a result that is
  // not a TKNetResult, clears everything.
  if (r != nullptr && r->getErrorCode() == 9882) return;
  setPeddlersData(nullptr);
  IsActivate = false;
  State.clear();
}

// -- search and purchase ----------------------------------------------------------------

void TKPeddlersManager::gotoSearchItem(const std::string& itemId) {
  // IS_BUSY blocks taps while SearchItemId waits for sendCommandAction, which runs as the peddler
  // sets off; without a character the command goes at once.
  State = "IS_BUSY";
  SearchItemId = itemId;
  if (PeddlerNpc != nullptr) {
    PeddlerNpc->peddlersGo(false);
  } else {
    sendCommandAction();
  }
}

void TKPeddlersManager::sendCommandAction() {
  // A search goes only while no item waits and no offers are shown. SearchItemId is cleared before
  // sending, so a second call sends nothing.
  if (!isFinish() && !isAvaiable() && State == "IS_BUSY" && !SearchItemId.empty()) {
    TKNetCommand* command = express("doSearch");
    command->add("itemId", SearchItemId);
    command->setSuccessCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKPeddlersManager::searchItemCallBack), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKPeddlersManager::searchItemRefused), nullptr));
    SearchItemId.clear();
    command->doSend();
  }
  // A purchase goes while offers are shown and an index is set. BuyItemIndex stays set until the
  // reply, which needs it to find the bought offer.
  if (isAvaiable() && State == "IS_BUSY" && BuyItemIndex > 0) {
    TKNetCommand* command = express("doBuy");
    command->add("itemIndex", BuyItemIndex);
    command->setSuccessCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKPeddlersManager::buyItemCallBack), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKPeddlersManager::buyItemRefused), nullptr));
    command->doSend();
  }
}

void TKPeddlersManager::meetBack() {
  // Joins the walk's end and the reply. The first call only sets CanBack and the second starts the
  // walk back; without a character the flag is cleared instead.
  if (CanBack) {
    if (PeddlerNpc != nullptr) {
      PeddlerNpc->initNpcTip();
      PeddlerNpc->peddlersBack();
    } else {
      CanBack = false;
    }
  } else {
    CanBack = true;
  }
}

void TKPeddlersManager::searchItemCallBack(CCObject* result) {
  CCDictionary* d = record();
  if (d == nullptr) return;
  CCDictionary* data = resultData(result);
  // The reply's offers replace selectItem after filtering; an empty or missing list leaves no
  // offers.
  d->setObject(offersAsArray(data != nullptr ? data->objectForKey("selectItem") : nullptr),
               "selectItem");
  setPeddlerState();
  meetBack();
}

void TKPeddlersManager::searchItemRefused(CCObject*) {
  // No offers: the peddler comes back empty-handed.
  setPeddlerState();
  meetBack();
}

void TKPeddlersManager::gotoBuyItem(CCDictionary* offer, int index) {
  if (offer == nullptr) return;
  // The price comes from the offer; with too few coins the coin recharge page opens and nothing
  // else changes.
  const int price = offer->valueForKey("price")->intValue();
  TKPlayer* me = player();
  if (me == nullptr || !me->playerCoinIsEnough(price)) {
    show(TKRechargeLayer::shared()->setShowCoin());
    floatMessage("coinNotEnough");
    return;
  }
  State = "IS_BUSY";
  BuyItemIndex = index;
  m_pendingBuyPrice = price;
  // Coins are taken on screen at once, where a positive amount is taken; m_pendingBuyPrice lets
  // buyItemRefused pass the negative to give them back.
  me->updateCashAndCoin(0, price);
  if (PeddlerNpc != nullptr) {
    PeddlerNpc->peddlersGo(false);
  } else {
    sendCommandAction();
  }
}

void TKPeddlersManager::buyItemCallBack(CCObject* result) {
  CCDictionary* d = record();
  CCDictionary* data = resultData(result);
  // A reply with code 0 is handled as a refusal, so the coins come back.
  if (d == nullptr || data == nullptr || data->valueForKey("code")->intValue() == 0) {
    buyItemRefused(result);
    return;
  }
  CCArray* offers = dynamic_cast<CCArray*>(d->objectForKey("selectItem"));
  // BuyItemIndex is 1-based: index 2 reads objectAtIndex(1). An index out of range leaves
  // finalItem empty.
  auto* offer = offers != nullptr && BuyItemIndex >= 1 &&
                        BuyItemIndex <= static_cast<int>(offers->count())
                    ? dynamic_cast<CCDictionary*>(offers->objectAtIndex(BuyItemIndex - 1))
                    : nullptr;
  CCDictionary* final = CCDictionary::create();
  if (offer != nullptr) {
    // finalItem becomes {id: cnt}, the shape doHarvestAction reads.
    final->setObject(CCString::create(offer->valueForKey("cnt")->getCString()),
                     offer->valueForKey("id")->getCString());
  }
  d->setObject(final, "finalItem");
  BuyItemIndex = 0;
  m_pendingBuyPrice = 0;
  // Offers are cleared and the rest starts now, so the state becomes IS_FINISH and, after
  // collection, IS_COOL.
  d->setObject(CCArray::create(), "selectItem");
  d->setObject(CCString::create(std::to_string(now())), "perUseTime");
  adoptAccount(result);
  // The tick starts again to catch the end of this rest.
  scheduleTick();
  setPeddlerState();
  meetBack();
}

void TKPeddlersManager::buyItemRefused(CCObject*) {
  // The coins come back, the offers stay, and the peddler comes back with
  // them.
  if (TKPlayer* me = player()) {
    if (m_pendingBuyPrice != 0) me->updateCashAndCoin(0, -m_pendingBuyPrice);
  }
  m_pendingBuyPrice = 0;
  BuyItemIndex = 0;
  setPeddlerState();
  meetBack();
}

// -- refusal ------------------------------------------------------------------------------

void TKPeddlersManager::doNoChooseAction() {
  CCDictionary* d = record();
  if (d == nullptr) return;
  // Saves the offers and the old perUseTime, then starts the rest now on screen; noChooseRefused
  // puts both back.
  CC_SAFE_RELEASE(m_refusedOffers);
  m_refusedOffers = dynamic_cast<CCArray*>(d->objectForKey("selectItem"));
  CC_SAFE_RETAIN(m_refusedOffers);
  m_oldPerUseTime = d->valueForKey("perUseTime")->getCString();
  d->setObject(CCString::create(std::to_string(now())), "perUseTime");
  d->setObject(CCDictionary::create(), "finalItem");
  d->setObject(CCArray::create(), "selectItem");
  TKLocalNotification* notes = TKLocalNotification::shared();
  // One local reminder, kRest seconds ahead, scheduled only when none is pending.
  if (notes->getNotifyCount("tomReady") < 1) notes->send(text("tomReady"), kRest, "tomReady");
  setPeddlerState();
  scheduleTick();
  TKNetCommand* command = express("doNochoose");
  command->setCanResend(true);
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::noChooseRefused), nullptr));
  command->doSend();
  if (PeddlerNpc != nullptr) {
    PeddlerNpc->initNpcTip();
    PeddlerNpc->peddlersRest();
  }
}

void TKPeddlersManager::noChooseRefused(CCObject*) {
  CCDictionary* d = record();
  // Undoes only while the saved offers exist; perUseTime goes back as the string it was, such as
  // "0" after activation.
  if (d == nullptr || m_refusedOffers == nullptr) return;
  d->setObject(m_refusedOffers, "selectItem");
  d->setObject(CCString::create(m_oldPerUseTime), "perUseTime");
  CC_SAFE_RELEASE_NULL(m_refusedOffers);
  setPeddlerState();
  if (PeddlerNpc != nullptr) PeddlerNpc->initNpcTip();
}

// -- service days ---------------------------------------------------------------------------

void TKPeddlersManager::gotoBuyTime(const std::string& dayKey, int position, int cashPaid) {
  CCDictionary* d = record();
  if (d == nullptr) return;
  // The old times are saved before anything changes, for buyTimeRefused.
  m_oldPerUseTime = d->valueForKey("perUseTime")->getCString();
  m_oldServiceTime = d->valueForKey("serviceTime")->getCString();
  m_pendingDaysCash = cashPaid;
  d->setObject(CCString::create("0"), "perUseTime");
  const int days = CCString::create(dayKey)->intValue();
  // The rest is cleared and service runs `dayKey` days from now: "5" at now 1000 gives 1000 + 5 *
  // 86400 = 433000.
  d->setObject(CCString::create(std::to_string(now() + days * kDay)), "serviceTime");
  d->setObject(CCDictionary::create(), "finalItem");
  d->setObject(CCArray::create(), "selectItem");
  setPeddlerState();
  TKGameSession* s = session();
  // The VIP flag goes along as useVipCard; timeId is the offer's position in the dialog.
  const bool vip = s != nullptr && s->vip != nullptr && s->vip->isVip();
  TKNetCommand* command = express("doBuyTime");
  command->add("useVipCard", vip);
  command->add("timeId", position);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::buyTimeCallBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKPeddlersManager::buyTimeRefused), nullptr));
  command->doSend();
}

void TKPeddlersManager::buyTimeCallBack(CCObject* result) {
  // Success keeps the cash the dialog took.
  m_pendingDaysCash = 0;
  CCDictionary* d = record();
  CCDictionary* data = resultData(result);
  auto* server = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("express"))
                                 : nullptr;
  // The server's end of the service, counted from its own clock.
  if (d != nullptr && server != nullptr && server->objectForKey("serviceTime") != nullptr) {
    d->setObject(CCString::create(server->valueForKey("serviceTime")->getCString()),
                 "serviceTime");
  }
  adoptAccount(result);
  setPeddlerState();
}

void TKPeddlersManager::buyTimeRefused(CCObject*) {
  CCDictionary* d = record();
  if (TKPlayer* me = player()) {
    // A negative first argument returns the dialog's cash; both saved time strings then replace
    // the screen's.
    if (m_pendingDaysCash != 0) me->updateCashAndCoin(-m_pendingDaysCash, 0);
  }
  m_pendingDaysCash = 0;
  if (d == nullptr) return;
  d->setObject(CCString::create(m_oldPerUseTime), "perUseTime");
  d->setObject(CCString::create(m_oldServiceTime), "serviceTime");
  setPeddlerState();
}

void TKPeddlersManager::adoptAccount(CCObject* result) {
  CCDictionary* data = resultData(result);
  TKPlayer* me = player();
  if (data == nullptr || me == nullptr) return;
  // The reply's totals win: screen minus server is passed on, and positive amounts are taken. With
  // 500 coins on screen and 480 in the reply, 20 is taken, leaving 480; a missing key changes
  // nothing.
  const int cash = data->objectForKey("points") != nullptr
                       ? me->points - data->valueForKey("points")->intValue()
                       : 0;
  const int coins =
      data->objectForKey("coin") != nullptr ? me->coin - data->valueForKey("coin")->intValue() : 0;
  if (cash != 0 || coins != 0) me->updateCashAndCoin(cash, coins);
}

// -- dialogs ---------------------------------------------------------------------------------

void TKPeddlersManager::openBeginPopup() { show(PeddlersBeginUI::shared()); }
// The dialog getters return shared instances, and show() skips a null one.
void TKPeddlersManager::openBackPopup() { show(PeddlersBackUI::shared()); }
void TKPeddlersManager::openCoolPopup() { show(PeddlersRestUI::shared()); }
void TKPeddlersManager::openBuyTimesPopup() { show(PeddlersBuyTimesUI::shared()); }
void TKPeddlersManager::openIntroPop() { show(TKPeddlerIntroLayer::shared()); }
void TKPeddlersManager::openChooseItemPopup() { show(PeddlerChooseUI::shared()); }

}  // namespace TillKeep

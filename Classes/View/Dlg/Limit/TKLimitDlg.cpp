/*
 * Runs the limited-time animal sale dialog as a lazily made singleton whose static pointer holds
 * the only reference, dropped by purgePopup or the destructor. Showing it (onActive) disables
 * buying, asks the server for the offer and starts a timed chain of bubbles over the two animals.
 * Each offer reply is merged into string fields by readOffer, drawn by onLoadFont, and schedules
 * the next request. A purchase goes through soldClick and onBuyAinClick, which take the price
 * locally, send the request with a Purchase object as callback target and close the dialog. The
 * Purchase passes the reply to the static applyPurchase for the farm, and to sucBuyCallBack only
 * while the dialog still exists, or hands the price back on refusal.
 */
#include "View/Dlg/Limit/TKLimitDlg.h"

#include <climits>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Limit/TKLimitNode.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Seconds in a day, used both to round the footer's days up and to choose between hours and days
// in the time-left text.
constexpr int kDay = 86400;
// Colour of both stock figures, applied in onActive and again on every onLoadFont redraw.
const ccColor3B kStockColour = {255, 204, 80};

// The localized text for a key, with no format arguments filled in, unlike getTextEx.
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Skips a label the layout did not bind (null), so callers need not check; the font size is set
// before UIUtil fits the text into the label.
void fit(CCLabelTTF* label, const std::string& value, float fontSize) {
  if (label == nullptr) return;
  label->setFontSize(fontSize);
  UIUtil::fitLabelText(label, value, false);
}

// The current player or null; every caller in this file checks the result.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// A dictionary's string value, or "" when the dictionary is null, the key is missing or the value
// is not a CCString.
std::string textOf(CCDictionary* dict, const std::string& key) {
  if (dict == nullptr) return "";
  CCObject* value = dict->objectForKey(key);
  if (auto* s = dynamic_cast<CCString*>(value)) return s->getCString();
  return "";
}

// One purchase sent: its price comes back when the server refuses it.
class Purchase : public CCObject {
 public:
  // Keeps the amount charged locally in onBuyAinClick, so a refusal hands back exactly that
  // amount.
  explicit Purchase(int price) : m_price(price) {}
  // The dialog may be gone by now (closing it lets it go): the house and
  // the cash are changed whether or not it is.
  void onAnswered(CCObject* result) {
    // The farm side runs first and needs no dialog; the dialog's stock update follows only if the
    // singleton still exists.
    TKLimitDlg::applyPurchase(result);
    if (TKLimitDlg::hasShared()) TKLimitDlg::shared()->sucBuyCallBack(result);
  }
  void onRefused(CCObject*) {
    // Passes the negative of the amount onBuyAinClick passed to updateCashAndCoin, undoing the
    // local charge.
    if (TKPlayer* me = player()) me->updateCashAndCoin(-m_price, 0);
    // Redraws from the stored offer, which enables the buy buttons again, except for a side whose
    // stock is below one.
    if (TKLimitDlg::hasShared()) TKLimitDlg::shared()->onLoadFont();
  }

 private:
  int m_price;
};
}  // namespace

TKLimitDlg* TKLimitDlg::s_instance = nullptr;

// Creates and initializes the dialog on the first call; later calls return the same object until
// purgePopup or the destructor clears the pointer.
TKLimitDlg* TKLimitDlg::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKLimitDlg();
    s_instance->init();
  }
  return s_instance;
}

TKLimitDlg::TKLimitDlg() {
  setCCBFileName("limitDlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKLimitDlg");
}

// The book timer runs on the director's scheduler, not on this node, so it must be removed here or
// it could fire on a destroyed dialog.
TKLimitDlg::~TKLimitDlg() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKLimitDlg::showAnimalBook), this);
  CC_SAFE_RELEASE(m_priceIcon1);
  CC_SAFE_RELEASE(m_priceIcon2);
  // Clears the pointer only when it names this object, so destroying any other instance leaves the
  // singleton alone.
  if (s_instance == this) s_instance = nullptr;
}

bool TKLimitDlg::init() { return true; }

// Drops the singleton's reference. The pointer is cleared before release, so the destructor finds
// it already null if release ends the object. Any other instance is left untouched.
void TKLimitDlg::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKLimitDlg::initialize() {
  fit(limitTitle, text("limitTitle"), 30);
  // The world-wide number and the run's days are the server's: the footer
  // is written when its offer arrives (showFooter).
  fit(limitTip, "", 25);
  fit(limitAllNumLb, "", 25);
  fit(surplusLb1, text("limitSurplus"), 25);
  fit(surplusLb2, text("limitSurplus"), 25);
  fit(limittip1, text("limittip1"), 30);
  fit(limittip2, text("limittip2"), 30);
  // Pointers to the icon fields, so the loop can replace each stored icon in place.
  CCSprite** icons[] = {&m_priceIcon1, &m_priceIcon2};
  TKConfirmButton* buttons[] = {soldbtn1, soldbtn2};
  for (int i = 0; i < 2; ++i) {
    if (buttons[i] == nullptr) continue;
    CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet("100020.png");
    if (icon == nullptr) continue;
    // A repeated initialize releases the previous icon reference before storing and retaining the
    // new one. The field holds its own reference besides the button's child list and releases it
    // in the destructor.
    CC_SAFE_RELEASE(*icons[i]);
    *icons[i] = icon;
    icon->retain();
    const CCSize size = buttons[i]->getContentSize();
    icon->setScale(0.7f);
    // The icon sits at a fifth of the button's width, a little above its vertical middle (height /
    // 1.8).
    icon->setPosition(CCPoint(size.width * 0.2f, size.height / 1.8f));
    buttons[i]->addChild(icon);
  }
}

void TKLimitDlg::setBuyButtonsEnabled(bool enabled) {
  if (soldbtn1 != nullptr) soldbtn1->setEnabled(enabled);
  if (soldbtn2 != nullptr) soldbtn2->setEnabled(enabled);
}

void TKLimitDlg::showAnimal(CCLayer* layer, const char* name, float x, bool mirrored) {
  if (layer == nullptr) return;
  layer->removeAllChildrenWithCleanup(true);
  TKLimitNode* animal = TKLimitNode::create();
  animal->setState(0, name, true);
  animal->setPosition(CCPoint(x, 5));
  animal->setScaleX(mirrored ? -1.3f : 1.3f);
  animal->setScaleY(1.3f);
  layer->addChild(animal);
}

void TKLimitDlg::onActive() {
  // Buying stays off until an offer reply reaches onLoadFont.
  setBuyButtonsEnabled(false);
  // Direct call, so the first request goes out at once; later ones are scheduled only by
  // sucCallBack.
  onRefresh();
  if (tipLayer1 != nullptr) tipLayer1->setVisible(false);
  if (tipLayer2 != nullptr) tipLayer2->setVisible(false);
  // The second animal is drawn mirrored through a negative x scale.
  showAnimal(limitOneLayer, "Farmeralpaca", 90, false);
  showAnimal(limitTwoLayer, "Rockalpaca", 120, true);
  for (CCLabelTTF* stock : {surplusNumLb1, surplusNumLb2}) {
    if (stock == nullptr) continue;
    // Placeholder until the offer arrives.
    fit(stock, "....", 32);
    stock->setColor(kStockColour);
  }
  fit(limitEndTime, "....", 25);
  // First of three one-shot 2-second timers: bubble one, then bubble two, then both hidden.
  schedule(schedule_selector(TKLimitDlg::onStartAni), 2.0f);
}

// -- the bubbles ----------------------------------------------------------------

void TKLimitDlg::onStartAni(float) {
  // Each step unschedules itself before scheduling the next, so the chain runs once per showing.
  if (tipLayer1 != nullptr) tipLayer1->setVisible(true);
  if (tipLayer2 != nullptr) tipLayer2->setVisible(false);
  unschedule(schedule_selector(TKLimitDlg::onStartAni));
  schedule(schedule_selector(TKLimitDlg::onStartAniTwo), 2.0f);
}

void TKLimitDlg::onStartAniTwo(float) {
  if (tipLayer2 != nullptr) tipLayer2->setVisible(true);
  if (tipLayer1 != nullptr) tipLayer1->setVisible(false);
  unschedule(schedule_selector(TKLimitDlg::onStartAniTwo));
  schedule(schedule_selector(TKLimitDlg::onStartAniEnd), 2.0f);
}

void TKLimitDlg::onStartAniEnd(float) {
  if (tipLayer1 != nullptr) tipLayer1->setVisible(false);
  if (tipLayer2 != nullptr) tipLayer2->setVisible(false);
  unschedule(schedule_selector(TKLimitDlg::onStartAniEnd));
}

// Ends the bubble a tap opened; also one-shot.
void TKLimitDlg::unVisible(float) {
  if (tipLayer1 != nullptr) tipLayer1->setVisible(false);
  if (tipLayer2 != nullptr) tipLayer2->setVisible(false);
  unschedule(schedule_selector(TKLimitDlg::unVisible));
}

// Cancels the automatic chain and any earlier tap's timer, so no two timers change the bubbles at
// once.
void TKLimitDlg::onEmptyClick(CCObject* sender, unsigned int) {
  unschedule(schedule_selector(TKLimitDlg::onStartAni));
  unschedule(schedule_selector(TKLimitDlg::onStartAniTwo));
  unschedule(schedule_selector(TKLimitDlg::onStartAniEnd));
  unschedule(schedule_selector(TKLimitDlg::unVisible));
  auto* node = dynamic_cast<CCNode*>(sender);
  // Any other sender, including null or a node without kFirstAnimalTag, shows the second bubble.
  const bool first = node != nullptr && node->getTag() == kFirstAnimalTag;
  if (tipLayer1 != nullptr) tipLayer1->setVisible(first);
  if (tipLayer2 != nullptr) tipLayer2->setVisible(!first);
  // Each tap restarts the 2-second hide.
  schedule(schedule_selector(TKLimitDlg::unVisible), 2.0f);
}

// -- the offer ----------------------------------------------------------------

void TKLimitDlg::onRefresh(float) {
  // Only a success callback is set, and only sucCallBack schedules a refresh: if the request made
  // by onActive fails, no refresh is scheduled.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "SuperPigActivity");
  command->add("action", "getUserDailyMission");
  command->add("activityParams", TKGlobalData::shared()->channelId);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKLimitDlg::sucCallBack), nullptr));
  command->doSend();
}

int TKLimitDlg::refreshSeconds() const {
  // A missing or zero interval would ask the server every frame.
  const int seconds = CommUtil::toInt(m_refreshInterval.c_str());
  // Example: "30" gives 30, "0" gives 1.
  return seconds < 1 ? 1 : seconds;
}

// Merges rather than replaces: a field changes only when its key is present, so a partial reply
// keeps earlier values. Returns true even for an empty "data" object.
bool TKLimitDlg::readOffer(CCDictionary* resultData) {
  auto* data = resultData != nullptr ? dynamic_cast<CCDictionary*>(resultData->objectForKey("data"))
                                     : nullptr;
  if (data == nullptr) return false;
  if (data->objectForKey("endtime") != nullptr) m_endTime = textOf(data, "endtime");
  if (data->objectForKey("number_config") != nullptr) m_numberConfig = textOf(data, "number_config");
  if (data->objectForKey("id") != nullptr) {
    std::vector<std::string> ids;
    // "12,34" gives item ids "12" and "34". A single id leaves the second side empty, and ids
    // after the second are ignored.
    CommUtil::splitStr(textOf(data, "id"), ",", ids);
    m_itemId1 = ids.size() > 0 ? ids[0] : "";
    m_itemId2 = ids.size() > 1 ? ids[1] : "";
  }
  // Read after the ids, so prices and stocks are looked up under this reply's ids, or under the
  // kept ones when the reply had none. An id missing from the map gives an empty price or stock.
  if (auto* cost = dynamic_cast<CCDictionary*>(data->objectForKey("cost"))) {
    m_price1 = textOf(cost, m_itemId1);
    m_price2 = textOf(cost, m_itemId2);
  }
  if (auto* remain = dynamic_cast<CCDictionary*>(data->objectForKey("remain"))) {
    m_stock1 = textOf(remain, m_itemId1);
    m_stock2 = textOf(remain, m_itemId2);
  }
  if (data->objectForKey("timerefresh") != nullptr) m_refreshInterval = textOf(data, "timerefresh");
  if (data->objectForKey("days") != nullptr) m_days = textOf(data, "days");
  return true;
}

void TKLimitDlg::showFooter() {
  // Without the world-wide number the footer keeps the blank texts that initialize wrote.
  if (m_numberConfig.empty()) return;
  std::string days = m_days;
  if (days.empty()) {
    // An answer without the run's length: the whole days left, rounded up.
    const long long left =
        static_cast<long long>(CommUtil::toInt(m_endTime.c_str())) - CommUtil::getCurrentTime();
    // Example: 90000 seconds left gives (90000 + 86399) / 86400 = 2 days; an end time already past
    // gives 0.
    days = std::to_string(left > 0 ? (left + kDay - 1) / kDay : 0);
  }
  fit(limitTip, TKLocalization::sharedLocalization()->getTextEx("limittip", m_numberConfig.c_str(),
                                                                 days.c_str()),
      25);
  fit(limitAllNumLb, m_numberConfig, 25);
}

// A reply without a "data" object changes nothing and schedules no further refresh.
void TKLimitDlg::sucCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (!readOffer(reply != nullptr ? reply->getResultData() : nullptr)) return;
  onLoadFont();
  // Scheduled on every reply, so the interval follows the latest "timerefresh".
  schedule(schedule_selector(TKLimitDlg::onRefresh), static_cast<float>(refreshSeconds()));
}

// Under a full day in either direction the text is whole hours: 7200 gives 2, 5000 gives 1, -7200
// gives -2. Beyond that it is whole days, truncated toward zero: 90000 and 172799 both give 1.
std::string TKLimitDlg::timeLeftText(int left) {
  if (left >= -(kDay - 1) && left <= kDay - 1) {
    return std::to_string((left % kDay) / 3600) + text("hours");
  }
  return std::to_string(left / kDay) + text("days");
}

void TKLimitDlg::onLoadFont() {
  // Both buttons are enabled first; the loop below turns a sold-out side off again.
  setBuyButtonsEnabled(true);
  showFooter();
  fit(surplusNumLb1, m_stock1, 32);
  fit(surplusNumLb2, m_stock2, 32);
  if (surplusNumLb1 != nullptr) surplusNumLb1->setColor(kStockColour);
  if (surplusNumLb2 != nullptr) surplusNumLb2->setColor(kStockColour);
  // Seconds left, kept in range whatever end time the reply held.
  long long wide = static_cast<long long>(CommUtil::toInt(m_endTime.c_str())) -
                   CommUtil::getCurrentTime();
  // Clamped to ±INT_MAX before narrowing to int, so a far-off end time cannot overflow the
  // conversion.
  if (wide > INT_MAX) wide = INT_MAX;
  if (wide < -INT_MAX) wide = -INT_MAX;
  const int left = static_cast<int>(wide);
  // Same range test as timeLeftText; it chooses between the two sold-out texts below.
  const bool underDay = left >= -(kDay - 1) && left <= kDay - 1;
  fit(limitEndTime, std::string(text("SpecialLbTime")) + timeLeftText(left), 25);
  // Holds references to the members, so the loop reads the current stock and price strings without
  // copying them.
  struct Side {
    TKConfirmButton* button;
    CCSprite* icon;
    const std::string& stock;
    const std::string& price;
  } sides[] = {{soldbtn1, m_priceIcon1, m_stock1, m_price1},
               {soldbtn2, m_priceIcon2, m_stock2, m_price2}};
  for (const Side& side : sides) {
    if (side.button == nullptr) continue;
    // A stock below one counts as sold out: the price icon is hidden and the button shows a
    // sold-out text instead of the price and is disabled.
    const bool soldOut = CommUtil::toInt(side.stock.c_str()) < 1;
    if (side.icon != nullptr) side.icon->setVisible(!soldOut);
    const std::string title = soldOut ? text(underDay ? "limitSoldOut" : "limitSoldOutIn")
                                      : side.price;
    side.button->setTitleForState(CCString::create(title), CCControlStateNormal);
    side.button->setEnabled(!soldOut);
  }
}

// -- buying -------------------------------------------------------------------

void TKLimitDlg::soldClick(TKConfirmButton* button, const std::string& price,
                           const std::string& itemId) {
  // Called only for its side effect; the returned layer is unused.
  TKConfirmCashLayer::shared();
  // When confirmation is needed, a tap on a button that is not armed stops here; an armed button
  // is reset with a one-second argument and the purchase goes ahead. A null button skips the
  // confirmation.
  if (TKConfirmCashLayer::needConfirm() && button != nullptr) {
    if (!button->getCanhandle()) return;  // the first tap arms the button
    button->resetState(1.0f);
  }
  onBuyAinClick(CommUtil::toInt(price.c_str()), itemId);
}

void TKLimitDlg::onSoldOneClick(CCObject*, unsigned int) { soldClick(soldbtn1, m_price1, m_itemId1); }

void TKLimitDlg::onSoldTwoClick(CCObject*, unsigned int) { soldClick(soldbtn2, m_price2, m_itemId2); }

void TKLimitDlg::onBuyAinClick(int price, std::string itemId) {
  TKPlayer* me = player();
  const int item = CommUtil::toInt(itemId.c_str());
  // With no player, or an item id that is not a positive number, the purchase ends silently.
  if (me == nullptr || item <= 0) return;
  // Not enough: the recharge layer returned by setShowCash is shown and nothing is charged.
  if (!me->playerPointIsEnough(price)) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse();
  if (house == nullptr) return;  // the animal needs the house on the farm
  // A full house only shows a scrolling message; no cash is taken and the dialog stays open.
  if (house->isFull()) {
    const std::string message = TKLocalization::sharedLocalization()->getTextEx(
        "buildingMaxNum", text("newAniHouseTitle"));
    TKShowScrollingText::create(message, CCPointZero, 3.0f, ccc3(0, 0, 0), 32);
    return;
  }
  // The local charge; Purchase::onRefused undoes it with the opposite sign if the server refuses.
  me->updateCashAndCoin(price, 0);
  // Turned off so a second tap cannot send a second purchase before the dialog closes.
  setBuyButtonsEnabled(false);
  CommUtil::isoScrollToPos(kHouseGridX, kHouseGridY, 0.5f);

  // The reply target is a separate object that carries the price, because the dialog is closed
  // below before the reply can arrive.
  auto* purchase = new Purchase(price);
  purchase->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "SuperPigActivity");
  command->add("action", "buySuperPig");
  CCDictionary* params = CCDictionary::create();
  // 0 when the house has no model.
  const int dataId = house->getModel() != nullptr ? house->getModel()->dataId : 0;
  params->setObject(CCString::createWithFormat("%d", dataId), "dataid");
  params->setObject(CCString::create(itemId), "itemid");
  command->add("activityParams", params);
  command->setSuccessCallback(
      CCCallFuncO::create(purchase, callfuncO_selector(Purchase::onAnswered), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(purchase, callfuncO_selector(Purchase::onRefused), nullptr));
  command->doSend();

  // Closes before any reply arrives; this also stops all of the dialog's node timers.
  onCloseBtnClick();

  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  // The book is scheduled only when flipToNeedPage reports success for this item and the newbie
  // guide has not started.
  if (book != nullptr && book->flipToNeedPage(itemId)) {
    if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) {
      s->updatePicture(item);
      if (!s->isNewbieGuideStarted()) {
        // The dialog has left the scene: the director's scheduler runs it.
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(TKLimitDlg::showAnimalBook), this, 1.5f, false);
      }
    }
  }
}

void TKLimitDlg::sucBuyCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* resultData = reply != nullptr ? reply->getResultData() : nullptr;
  auto* data = resultData != nullptr ? dynamic_cast<CCDictionary*>(resultData->objectForKey("data"))
                                     : nullptr;
  if (data == nullptr) return;
  if (auto* remain = dynamic_cast<CCDictionary*>(data->objectForKey("remain"))) {
    if (remain->objectForKey(m_itemId1) != nullptr) m_stock1 = textOf(remain, m_itemId1);
    if (remain->objectForKey(m_itemId2) != nullptr) m_stock2 = textOf(remain, m_itemId2);
  }
  onLoadFont();
}

// Static so it still works after the dialog is gone; it needs only the reply, the player, the
// session and the house.
void TKLimitDlg::applyPurchase(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* resultData = reply != nullptr ? reply->getResultData() : nullptr;
  auto* data = resultData != nullptr ? dynamic_cast<CCDictionary*>(resultData->objectForKey("data"))
                                     : nullptr;
  if (data == nullptr) return;
  TKPlayer* me = player();
  if (me != nullptr && data->objectForKey("points") != nullptr) {
    // The server's figure replaces whatever the local charge left.
    me->points = data->valueForKey("points")->intValue();
    me->updatePlayerData("points", 0);  // announces the figure
  }
  const int item = data->valueForKey("itemid")->intValue();
  if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
    // With no house, or an item id of 0 or less, no animal is added.
    if (item > 0) {
      // A sold animal comes out where the view scrolled to (placement mode 3).
      if (TKGameSession* s = TKGameObjectManager::shared()->getSession()) s->newPetSource = 3;
      house->addNewAnimal(item, data->valueForKey("character")->intValue(), false);
    }
  }
}

void TKLimitDlg::showAnimalBook(float) {
  // One-shot: removes itself from the director's scheduler first.
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKLimitDlg::showAnimalBook), this);
  if (TKAnimalBookLayer* book = TKAnimalBookLayer::shared()) {
    TKPopupManager::shared()->showPopup(book, false, nullptr, nullptr, true);
  }
}

// Stops every timer on this node. showAnimalBook is left alone because it runs on the director's
// scheduler and must fire after the dialog closes.
void TKLimitDlg::stopTimers() {
  unschedule(schedule_selector(TKLimitDlg::unVisible));
  unschedule(schedule_selector(TKLimitDlg::onRefresh));
  unschedule(schedule_selector(TKLimitDlg::onStartAni));
  unschedule(schedule_selector(TKLimitDlg::onStartAniTwo));
  unschedule(schedule_selector(TKLimitDlg::onStartAniEnd));
}

void TKLimitDlg::onCloseBtnClick(CCObject*, unsigned int) {
  stopTimers();
  close();
}

}  // namespace TillKeep

/*
 * A singleton popup that warns of missing resources. It shows up to six missing kinds with their
 * counts and offers to pay cash, ask friends or, in one case, pay by SMS. Callers use one of two
 * show overloads. In the entity form, buying charges the player and notifies the entity. In the
 * callback form, OK and cancel run stored CCCallFuncO objects. Both forms store the lack
 * dictionary and go through present, which fills the layout at once or later in onActive through
 * m_fillPending.
 */
#include "View/Dlg/Warn/TKWarnLayer.h"

#include "View/Dlg/Friend/FriendSelectUI.h"

#include <cstdio>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "Controller/TKPayController.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKWarnLayer* TKWarnLayer::m_pObjManager = nullptr;

namespace {

const int kCoinItem = 100021;
const int kOrderCar = 200003;
// The layout has four item areas holding 1, 2, 3 and 6 cells. kAreaFirst gives where each area
// starts in the flat cell arrays, so area 3 starts at index 6 and takes six slots.
const int kAreaSizes[TKWarnLayer::kAreas] = {1, 2, 3, 6};
const int kAreaFirst[TKWarnLayer::kAreas] = {0, 1, 3, 6};
// Missing kinds beyond six are not drawn.
const int kMostKinds = 6;
// The SMS payment is offered only when the cash amount is below this limit.
const int kSmsCashLimit = 35;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void setTitle(CCControlButton* button, const std::string& title, CCControlState state) {
  if (button != nullptr) button->setTitleForState(CCString::create(title), state);
}

// "key:value" pairs joined by ",": the integer of `key`, or 0.
int openParam(const std::string& params, const std::string& key) {
  // Example: "a:1,fortumopay:1" with key "fortumopay" gives 1. The first matching pair wins, and a
  // missing key or empty text gives 0.
  std::vector<std::string> pairs;
  CommUtil::splitStr(params, ",", pairs);
  for (const std::string& pair : pairs) {
    const size_t colon = pair.find(':');
    if (colon != std::string::npos && pair.substr(0, colon) == key) {
      return CommUtil::toInt(pair.substr(colon + 1));
    }
  }
  return 0;
}

}  // namespace

// Built lazily on the first call and kept until purgePopup releases it.
TKWarnLayer* TKWarnLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKWarnLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKWarnLayer::TKWarnLayer() {
  setCCBFileName("warn.ccbi");
  setPopupTag(2408);
  setClassName("TKWarnLayer");
  // The ask list lives as long as the layer. It is emptied and refilled on each activation and
  // each fill.
  m_pAskList = CCArray::create();
  m_pAskList->retain();
}

TKWarnLayer::~TKWarnLayer() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
  // Each bound node and each area group holds a retain, which is released here. clearFunction then
  // drops any pending OK and cancel callbacks.
  for (auto*& layer : m_itemLayers) CC_SAFE_RELEASE_NULL(layer);
  for (auto*& cell : m_cells) CC_SAFE_RELEASE_NULL(cell);
  for (auto*& label : m_itemNameTFs) CC_SAFE_RELEASE_NULL(label);
  for (auto*& group : m_pCellGroups) CC_SAFE_RELEASE_NULL(group);
  for (auto*& group : m_pLabelGroups) CC_SAFE_RELEASE_NULL(group);
  CC_SAFE_RELEASE(m_cash);
  CC_SAFE_RELEASE(m_titleTF);
  CC_SAFE_RELEASE(m_infoTF);
  CC_SAFE_RELEASE(m_genericTF2);
  CC_SAFE_RELEASE(m_fortumoPayBtn);
  CC_SAFE_RELEASE(m_warnConfirmBtn);
  CC_SAFE_RELEASE(m_askGiftBtn);
  CC_SAFE_RELEASE(m_pLackDict);
  CC_SAFE_RELEASE(m_pEntity);
  CC_SAFE_RELEASE(m_pAskList);
  clearFunction();
}

bool TKWarnLayer::init() { return true; }

void TKWarnLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

bool TKWarnLayer::checkAndBuySms(int /*missingCash*/) { return false; }

// True only when the remembered entity's building row has the order car id. The buy and ask
// buttons use it to log their Level7 events.
bool TKWarnLayer::isOrderCar() {
  return m_pEntity != nullptr && m_pEntity->getModel() != nullptr &&
         m_pEntity->getModel()->buildingRow != nullptr &&
         TKModelRows::idOf(m_pEntity->getModel()->buildingRow) == kOrderCar;
}

// Releases and nulls both callbacks. Each show calls this before storing new ones, so the old ones
// are released.
void TKWarnLayer::clearFunction() {
  CC_SAFE_RELEASE_NULL(m_pOkCallback);
  CC_SAFE_RELEASE_NULL(m_pCancelCallback);
}

CCLayer* TKWarnLayer::getItemLayer(int area) const {
  return area >= 0 && area < kAreas ? m_itemLayers[area] : nullptr;
}

// Numbered names count from one: "cell1" maps to m_cells[0]. A number outside the range gives
// null.
CCNode* TKWarnLayer::member(const std::string& name) {
  if (name == "cash") return m_cash;
  if (name == "titleTF") return m_titleTF;
  if (name == "infoTF") return m_infoTF;
  if (name == "generic_tf2") return m_genericTF2;
  if (name == "fortumoPayBtn") return m_fortumoPayBtn;
  if (name == "warnConfirmBtn") return m_warnConfirmBtn;
  if (name == "askGiftBtn") return m_askGiftBtn;
  int n = 0;
  if (std::sscanf(name.c_str(), "itemLayer%d", &n) == 1 && n >= 1 && n <= kAreas) {
    return m_itemLayers[n - 1];
  }
  if (std::sscanf(name.c_str(), "itemNameTF%d", &n) == 1 && n >= 1 && n <= kCells) {
    return m_itemNameTFs[n - 1];
  }
  if (std::sscanf(name.c_str(), "cell%d", &n) == 1 && n >= 1 && n <= kCells) {
    return m_cells[n - 1];
  }
  return nullptr;
}

// Numbered names are tried first, built as "itemLayer1" to "itemLayer4" and as "cell" and
// "itemNameTF" from 1 upward. Each match retains the node into its slot.
bool TKWarnLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  char expect[32];
  for (int i = 0; i < kAreas; ++i) {
    std::snprintf(expect, sizeof(expect), "itemLayer%d", i + 1);
    if (name == expect) {
      bindRetainedMember(m_itemLayers[i], node);
      return true;
    }
  }
  for (int i = 0; i < kCells; ++i) {
    std::snprintf(expect, sizeof(expect), "cell%d", i + 1);
    if (name == expect) {
      bindRetainedMember(m_cells[i], node);
      return true;
    }
    std::snprintf(expect, sizeof(expect), "itemNameTF%d", i + 1);
    if (name == expect) {
      bindRetainedMember(m_itemNameTFs[i], node);
      return true;
    }
  }
  if (name == "cash") {
    bindRetainedMember(m_cash, node);
  } else if (name == "titleTF") {
    bindRetainedMember(m_titleTF, node);
  } else if (name == "infoTF") {
    bindRetainedMember(m_infoTF, node);
  } else if (name == "generic_tf2") {
    bindRetainedMember(m_genericTF2, node);
  } else if (name == "fortumoPayBtn") {
    bindRetainedMember(m_fortumoPayBtn, node);
  } else if (name == "warnConfirmBtn") {
    bindRetainedMember(m_warnConfirmBtn, node);
  } else if (name == "askGiftBtn") {
    bindRetainedMember(m_askGiftBtn, node);
  } else {
    return false;
  }
  return true;
}

SEL_MenuHandler TKWarnLayer::onResolveCCBCCMenuItemSelector(CCObject* /*target*/,
                                                            const char* /*name*/) {
  return nullptr;
}

SEL_CCControlHandler TKWarnLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseClick") return cccontrol_selector(TKWarnLayer::onCloseClick);
  if (n == "onBuyClick") return cccontrol_selector(TKWarnLayer::onBuyClick);
  if (n == "onFortumoPayClick") return cccontrol_selector(TKWarnLayer::onFortumoPayClick);
  if (n == "onAskGiftClick") return cccontrol_selector(TKWarnLayer::onAskGiftClick);
  return nullptr;
}

void TKWarnLayer::onNodeLoaded(CCNode* /*node*/, CCNodeLoader* /*loader*/) {}

// Regroups the flat cell and label slots into one array per area, replacing any earlier groups.
// Slots the layout left unbound are skipped, so a group can be shorter than its area size.
// adjustPositon walks these groups.
void TKWarnLayer::initialize() {
  if (m_titleTF != nullptr) UIUtil::fitLabelText(m_titleTF, text("ResourceDisc"), false);
  for (int area = 0; area < kAreas; ++area) {
    CC_SAFE_RELEASE(m_pCellGroups[area]);
    CC_SAFE_RELEASE(m_pLabelGroups[area]);
    m_pCellGroups[area] = CCArray::create();
    m_pLabelGroups[area] = CCArray::create();
    m_pCellGroups[area]->retain();
    m_pLabelGroups[area]->retain();
    for (int k = 0; k < kAreaSizes[area]; ++k) {
      const int i = kAreaFirst[area] + k;
      if (m_cells[i] != nullptr) m_pCellGroups[area]->addObject(m_cells[i]);
      if (m_itemNameTFs[i] != nullptr) m_pLabelGroups[area]->addObject(m_itemNameTFs[i]);
    }
  }
  if (m_fortumoPayBtn != nullptr) m_fortumoPayBtn->setVisible(false);
}

// Each activation starts with every item area and the ask button hidden. fill shows only the ones
// it needs.
void TKWarnLayer::onActive() {
  m_pAskList->removeAllObjects();
  for (CCLayer* layer : m_itemLayers) {
    if (layer != nullptr) layer->setVisible(false);
  }
  if (m_askGiftBtn != nullptr) m_askGiftBtn->setVisible(false);
  // A warning that waited behind another popup is filled when it comes up.
  if (m_fillPending) fill();
}

void TKWarnLayer::showPrice(int price) {
  m_price = price;
  if (m_genericTF2 == nullptr) return;
  m_genericTF2->setFontSize(25);
  UIUtil::fitLabelText(m_genericTF2, std::to_string(price), false);
}

// The pending flag is set before showing. That way, onActive fills the popup whenever the manager
// activates it, now or after the popup ahead of it closes.
void TKWarnLayer::present(bool pushAndShow) {
  m_fillPending = true;
  TKPopupManager* manager = TKPopupManager::shared();
  if (pushAndShow) {
    manager->pushAndShowPopup(this, true, nullptr, nullptr);
  } else {
    manager->showPopup(this, true, nullptr, nullptr, true);
  }
  // Shown again while it was up already: no activation, so fill it here.
  if (m_fillPending && manager->getCurrentPopup() == this) fill();
}

// Order matters here. parseLackItems fills m_pAskList, the cells and the info text first, and the
// branches after it may overwrite the info text, the title and the price.
void TKWarnLayer::fill() {
  m_fillPending = false;
  if (m_bSmsPayShown) {
    if (m_fortumoPayBtn != nullptr) m_fortumoPayBtn->setVisible(false);
    m_bSmsPayShown = false;
  }
  setTitle(m_warnConfirmBtn, text("WantNow"), CCControlStateNormal);
  m_pAskList->removeAllObjects();
  parseLackItems(m_pLackDict);
  // Nothing is missing when the warning only asks before the last one is used.
  const bool lastOne = !m_callbackForm && !m_bBuyWithCash;
  if (m_titleTF != nullptr) {
    UIUtil::fitLabelText(m_titleTF, text(lastOne ? "resourceLastTitle" : "ResourceDisc"), false);
  }
  // Entity form. Without cash buying, this is the last-one notice with no price and an OK button.
  // With cash buying, the price is the summed item cost.
  if (!m_callbackForm) {
    if (!m_bBuyWithCash) {
      if (m_infoTF != nullptr) UIUtil::fitTextForHeight(m_infoTF, text("resourceIsLast"));
      if (m_genericTF2 != nullptr) m_genericTF2->setString("");
      m_price = 0;
      setTitle(m_warnConfirmBtn, text("ok"), CCControlStateNormal);
    } else {
      showPrice(calculateTotalNeedCash());
    }
    if (m_cash != nullptr) m_cash->setVisible(m_bBuyWithCash);
    return;
  }
  // Callback form: a given cash of 1 or more is shown as is; otherwise the sum is computed.
  // Example: cash 20, only coins (100021) missing, fortumopay set to 1, the googleplay channel and
  // a player with fewer than 20 points shows the SMS button.
  const int cash = m_callbackCash;
  showPrice(cash < 1 ? calculateTotalNeedCash() : cash);
  if (cash >= 1) {
    TKGameSession* s = session();
    CCDictionary* lack = m_pLackDict;
    const bool offer = s != nullptr && openParam(s->openparams, "fortumopay") == 1 &&
                       TKGlobalData::shared()->channelId == "googleplay" && lack != nullptr &&
                       lack->count() == 1 &&
                       lack->objectForKey(std::to_string(kCoinItem)) != nullptr &&
                       cash < kSmsCashLimit && player() != nullptr && player()->points < cash;
    if (offer && m_fortumoPayBtn != nullptr) {
      m_fortumoPayBtn->setVisible(true);
      m_bSmsPayShown = true;
    }
  }
  if (m_cash != nullptr) m_cash->setVisible(true);
}

namespace {
// Holds at most one listener, told of every lack dictionary passed to either show. Setting a new
// one replaces the previous one.
void (*g_showListener)(CCDictionary*) = nullptr;
}  // namespace

void TKWarnLayer::setShowListener(void (*listener)(CCDictionary*)) { g_showListener = listener; }

// Each new object is retained before the old one is released, so passing the same entity or
// dictionary again keeps it alive.
void TKWarnLayer::show(TKIsoEntity* entity, CCDictionary* lackDict, bool buyWithCash,
                       bool pushAndShow) {
  if (g_showListener != nullptr) g_showListener(lackDict);
  CC_SAFE_RETAIN(entity);
  CC_SAFE_RELEASE(m_pEntity);
  m_pEntity = entity;
  CC_SAFE_RETAIN(lackDict);
  CC_SAFE_RELEASE(m_pLackDict);
  m_pLackDict = lackDict;
  m_bBuyWithCash = buyWithCash;
  m_callbackForm = false;
  clearFunction();
  present(pushAndShow);
}

// Old callbacks are cleared before the new ones are retained. Any remembered entity is dropped, so
// the buy button takes the callback path.
void TKWarnLayer::show(CCDictionary* lackDict, int cash, CCCallFuncO* onBuy, CCCallFuncO* onCancel,
                       bool buyWithCash) {
  if (g_showListener != nullptr) g_showListener(lackDict);
  clearFunction();
  CC_SAFE_RETAIN(onBuy);
  CC_SAFE_RETAIN(onCancel);
  m_pOkCallback = onBuy;
  m_pCancelCallback = onCancel;
  CC_SAFE_RELEASE_NULL(m_pEntity);
  CC_SAFE_RETAIN(lackDict);
  CC_SAFE_RELEASE(m_pLackDict);
  m_pLackDict = lackDict;
  m_bBuyWithCash = buyWithCash;
  m_callbackForm = true;
  m_callbackCash = cash;
  present(false);
}

// For each missing id, builds an [id.png, count] pair for the cells and a one-entry dictionary for
// asking friends. A count that is not a string reads as "0". A null or empty dictionary returns at
// once and leaves every area hidden.
void TKWarnLayer::parseLackItems(CCDictionary* lackDict) {
  const int n = lackDict != nullptr ? static_cast<int>(lackDict->count()) : 0;
  if (n < 1) return;
  CCArray* items = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(lackDict, element) {
    const std::string id = element->getStrKey();
    auto* amount = dynamic_cast<CCString*>(element->getObject());
    const std::string count = amount != nullptr ? amount->getCString() : "0";
    items->addObject(
        CCArray::create(CCString::create(id + ".png"), CCString::create(count), nullptr));
    // (The free gifts of the day would be left out here; the gift list is
    // not kept yet, so every missing kind may be asked for.)
    CCDictionary* ask = CCDictionary::create();
    ask->setObject(CCString::create(count), id);
    m_pAskList->addObject(ask);
  }
  // The ask button appears only when cash buying is on, and only on the channels SNSPlatform
  // reports. Otherwise the info text says resources are short, and it names the coin amount when
  // coins are the only thing missing.
  const bool askable =
      m_bBuyWithCash && m_pAskList->count() > 0 && SNSPlatform::shared()->isGoogleOrIosChannal();
  if (askable && m_askGiftBtn != nullptr) {
    m_askGiftBtn->setVisible(true);
    // A player asks friends at most five times a day.
    const int sent = TKStaticData::shared()->getInt("send_gift_times", 0);
    m_askGiftBtn->setEnabled(sent < 5);
    setTitle(m_askGiftBtn, text("freeGifttext02"), CCControlStateNormal);
    setTitle(m_askGiftBtn, text("freeGifttext02"), CCControlStateDisabled);
    if (m_infoTF != nullptr) UIUtil::fitTextForHeight(m_infoTF, text("freeGifttext01"));
  } else if (m_infoTF != nullptr) {
    UIUtil::fitTextForHeight(m_infoTF, text("resourceNotEnough"));
    if (n == 1 && lackDict->objectForKey(std::to_string(kCoinItem)) != nullptr) {
      m_infoTF->setString(
          TKLocalization::sharedLocalization()
              ->getTextEx("resourceNotEnoughIN",
                          lackDict->valueForKey(std::to_string(kCoinItem))->getCString())
              .c_str());
    }
  }
  adjustPositon(n, items);
}

// Picks the area by kind count, capped at six: 1 gives area 0, 2 gives area 1, 3 gives area 2, and
// 4 or more give area 3. Example: five kinds use area 3 and hide its sixth cell. A picture without
// a cached frame falls back to a default frame.
void TKWarnLayer::adjustPositon(int count, CCArray* items) {
  const int shown = std::min(count, kMostKinds);
  const int area = shown == 1 ? 0 : shown == 2 ? 1 : shown == 3 ? 2 : 3;
  if (m_itemLayers[area] != nullptr) m_itemLayers[area]->setVisible(true);
  CCArray* cells = m_pCellGroups[area];
  CCArray* labels = m_pLabelGroups[area];
  if (cells == nullptr || labels == nullptr) return;
  for (int i = 0; i < shown && items != nullptr && i < static_cast<int>(items->count()); ++i) {
    auto* item = static_cast<CCArray*>(items->objectAtIndex(static_cast<unsigned>(i)));
    auto* picture = static_cast<CCString*>(item->objectAtIndex(0));
    auto* amount = static_cast<CCString*>(item->objectAtIndex(1));
    if (i < static_cast<int>(cells->count())) {
      auto* cell = static_cast<CCSprite*>(cells->objectAtIndex(static_cast<unsigned>(i)));
      cell->setVisible(true);
      CCSpriteFrame* frame =
          CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(picture->getCString());
      if (frame == nullptr) {
        frame = TKTextureController::shared()->createSpriteFrameTryFromSheet("100040.png");
      }
      if (frame != nullptr) cell->setDisplayFrame(frame);
    }
    if (i < static_cast<int>(labels->count())) {
      auto* label = static_cast<CCLabelTTF*>(labels->objectAtIndex(static_cast<unsigned>(i)));
      label->setVisible(true);
      label->setString(amount->getCString());
    }
  }
  for (unsigned int i = static_cast<unsigned>(shown); i < cells->count(); ++i) {
    static_cast<CCNode*>(cells->objectAtIndex(i))->setVisible(false);
  }
  for (unsigned int i = static_cast<unsigned>(shown); i < labels->count(); ++i) {
    static_cast<CCNode*>(labels->objectAtIndex(i))->setVisible(false);
  }
}

// Sums count times cash_cost over the missing items. Unknown ids, non-string counts, non-positive
// costs and non-positive counts are skipped. The total is summed in 64 bits and clamped to int.
// Example: 3 of an item costing 4 plus 2 of one costing 5 gives 22.
int TKWarnLayer::calculateTotalNeedCash() {
  if (m_pLackDict == nullptr) return 0;
  long long total = 0;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_pLackDict, element) {
    TKItemDefault* row = TKModelRows::item(std::string(element->getStrKey()));
    auto* amount = dynamic_cast<CCString*>(element->getObject());
    if (row == nullptr || amount == nullptr || row->cash_cost <= 0) continue;
    const int count = amount->intValue();
    if (count > 0) total += static_cast<long long>(count) * row->cash_cost;
  }
  return CommUtil::clampToInt(total);
}

void TKWarnLayer::onCloseClick(CCObject* /*sender*/, unsigned int /*event*/) {
  retain();  // the callbacks may purge the dialog
  // The cancel callback runs before the callbacks are cleared and the entity is dropped. The
  // dialog closes last.
  if (m_pCancelCallback != nullptr) m_pCancelCallback->execute();
  clearFunction();
  CC_SAFE_RELEASE_NULL(m_pEntity);
  close();
  release();
}

// There are three paths. A stored OK callback runs and the dialog closes. In cash mode, the
// computed price is charged when the player has enough; otherwise the recharge screen opens.
// Without either, the entity is told to use its last seed.
void TKWarnLayer::onBuyClick(CCObject* /*sender*/, unsigned int /*event*/) {
  retain();
  if (isOrderCar()) TKDevice::onUMEvent("Level7", "Level7_6");
  if (m_pOkCallback != nullptr) {
    m_pOkCallback->execute();
    clearFunction();
    close();
  } else if (m_bBuyWithCash) {
    TKIsoEntity* entity = m_pEntity;
    m_pEntity = nullptr;  // handed over: released below
    // The price the dialog computed, not the text of its (fitted) label.
    const int price = m_price;
    TKPlayer* me = player();
    if (me != nullptr && me->playerPointIsEnough(price)) {
      me->updateCashAndCoin(price, 0);
      close();
      if (entity != nullptr) entity->buyNeedSourceBack();
    } else {
      close();
      TKShowScrollingText::create(text("moneyNotEnough"), CCPoint(0, 0), 3.0f, ccBLACK, 32.0f);
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
    }
    CC_SAFE_RELEASE(entity);
  } else {
    TKIsoEntity* entity = m_pEntity;
    m_pEntity = nullptr;
    close();
    if (entity != nullptr) entity->useLastSeedBack();
    CC_SAFE_RELEASE(entity);
  }
  release();
}

void TKWarnLayer::onFortumoPayClick(CCObject* /*sender*/, unsigned int /*event*/) {
  TKGameController::shared()->statAction("fortumoPay_click");
  // The SMS payment's credentials are never built into the program; the
  // payment switch takes the purchase without them.
  TKPayController::shared()->fortumoBuy(text("FortumoPayCoinDesc"), "coin");
  close();
}

// Does nothing when nothing can be asked for. Only the first key of the first ask entry is used.
// The picker is set to ask mode before this dialog closes and the picker is shown.
void TKWarnLayer::onAskGiftClick(CCObject* /*sender*/, unsigned int /*event*/) {
  if (isOrderCar()) TKDevice::onUMEvent("Level7", "Level7_5");
  if (m_pAskList->count() == 0) return;
  TKGameController::shared()->statAction("askGift_click");
  // The friend picker asks for the first missing item. (Who was asked
  // today is the gift controller's to tell; until it keeps that, nobody is
  // left out.)
  int itemId = 0;
  if (auto* first = dynamic_cast<CCDictionary*>(m_pAskList->objectAtIndex(0))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(first, element) {
      itemId = atoi(element->getStrKey());
      break;
    }
  }
  FriendSelectUI* picker = FriendSelectUI::shared();
  picker->m_mode = "ask";
  picker->m_itemId = itemId;
  picker->m_excludeUids = "";
  close();
  TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
}

}  // namespace TillKeep

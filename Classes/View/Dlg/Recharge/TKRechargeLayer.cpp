/*
 * Runs the shop's recharge dialog as a singleton with three tabs: cash packages (0), coin packages
 * (1) and energy packs (2). A tab handler stores m_curTab, resets every tab through
 * hideAllContent, then fills its own layer. Package cells come from the session's cash or coin
 * list, and each record is read by position as price, amount, currency and store product id, with
 * an optional badge field. A cell click either swaps game cash for coins through the warning popup
 * and a BuySouceByCash command, or starts a store payment and then asks whether it went through,
 * waiting first while the local store's sheet is busy. Energy packs charge from fixed tables,
 * update the player at once and let the server's reply correct or undo it.
 */
#include "View/Dlg/Recharge/TKRechargeLayer.h"

#include <cmath>
#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/Pay/TKPay.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKLocalStore.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/ShopPurchase.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Help/TKHelpLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Widget/TKComSpineNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Out-of-class definitions of the static constexpr arrays, which are indexed at run time and so
// need a definition before C++17.
constexpr int TKRechargeLayer::kEnergyPrice[];
constexpr int TKRechargeLayer::kEnergyAmount[];

namespace {

// The one dialog instance; only the destructor and purgePopup set it back to null.
TKRechargeLayer* s_dialog = nullptr;
// Optional hook told (tab, coins): setTabIndex passes coins 0, and showLackCoin passes tab -1 with
// the missing coins.
void (*s_entryListener)(int, int) = nullptr;

// Item id under which coin amounts are listed for the warning popup; parsed with atoi as
// ShopPurchase's itemId.
constexpr const char* kCoinItem = "100021";
// What the dialog's cell children are tagged with.
enum CellTag {
  // Tags on each cell's children let populateCell find and remove what an earlier fill added.
  kPicture = 1,
  kItemIcon = 2,
  kCurrencyIcon = 3,
  kAmount = 4,
  kPrice = 5,
  kBestValue = 6,
  kBonus = 7,
  kHot = 8,
  kPlus = 9,
};

// A missing text comes back as an empty string rather than null, so callers can append and compare
// it.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void floating(const char* key) {
  TKShowScrollingText::create(text(key), CCPointZero, 3.0f, ccc3(0, 0, 0), 32.0f);
}

void setLabel(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

CCSprite* sprite(const std::string& name) {
  return TKTextureController::shared()->createSpriteTryFromSheet(name.c_str());
}

CCLabelTTF* cellLabel(int size) {
  CCLabelTTF* label = CCLabelTTF::create("", "SecOrigBB.ttf", static_cast<float>(size));
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", ccc3(255, 255, 255));
  return label;
}

void tellEntry(int tab, int coins) {
  if (s_entryListener != nullptr) s_entryListener(tab, coins);
}

}  // namespace

// -- the singleton and its entry points --------------------------------------------

TKRechargeLayer* TKRechargeLayer::shared() {
  // Created on first use; that reference is the one purgePopup releases.
  if (s_dialog == nullptr) s_dialog = new TKRechargeLayer();
  return s_dialog;
}

bool TKRechargeLayer::hasShared() { return s_dialog != nullptr; }

void TKRechargeLayer::setEntryListener(void (*listener)(int, int)) { s_entryListener = listener; }

// CCArray::create gives autoreleased arrays, so all five are retained here and released in the
// destructor.
TKRechargeLayer::TKRechargeLayer() {
  m_cellGlitters = CCArray::create();
  m_cells = CCArray::create();
  m_energyGlitters = CCArray::create();
  m_energyPrices = CCArray::create();
  m_energyAmounts = CCArray::create();
  for (CCArray* owned : {m_cellGlitters, m_cells, m_energyGlitters, m_energyPrices,
                         m_energyAmounts}) {
    owned->retain();
  }
  setCCBFileName("Recharge2.ccbi");
  setPopupTag(kTag);
  setClassName("TKRechargeLayer");
}

TKRechargeLayer::~TKRechargeLayer() {
  // Stops any wait for the payment sheet first, so its scheduled tick cannot call into this dialog
  // after it is gone.
  stopWaitingForSheet();
  CC_SAFE_RELEASE(m_cellGlitters);
  CC_SAFE_RELEASE(m_cells);
  CC_SAFE_RELEASE(m_energyGlitters);
  CC_SAFE_RELEASE(m_energyPrices);
  CC_SAFE_RELEASE(m_energyAmounts);
  CC_SAFE_RELEASE(m_packages);
  CC_SAFE_RELEASE(m_selected);
  if (s_dialog == this) s_dialog = nullptr;
}

void TKRechargeLayer::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

// Only records the tab, logs the "tab<n>" event and tells the listener; the tab is drawn when
// onActive runs onTabBtnClickHandler. Returning this lets callers pass the dialog straight to
// showPopup.
TKRechargeLayer* TKRechargeLayer::setTabIndex(int tab) {
  m_curTab = tab;
  TKDevice::onUMEvent("gppay", "tab" + CommUtil::int2String(tab));
  tellEntry(tab, 0);
  return this;
}

// Chooses a tab on the shared dialog without showing it; showCoin below also queues the popup.
TKRechargeLayer* TKRechargeLayer::setShowCash() { return shared()->setTabIndex(0); }

TKRechargeLayer* TKRechargeLayer::setShowCoin() { return shared()->setTabIndex(1); }

void TKRechargeLayer::showCoin() {
  TKPopupManager::shared()->showPopup(shared()->setTabIndex(1), true, nullptr, nullptr, true);
}

// -- popup hooks -------------------------------------------------------------------

void TKRechargeLayer::initialize() {
  // Rebuilt from the bound slots on each initialize, skipping null slots, so the arrays may hold
  // fewer than kCells or kPacks entries.
  m_cells->removeAllObjects();
  m_cellGlitters->removeAllObjects();
  m_energyGlitters->removeAllObjects();
  for (int i = 0; i < kCells; ++i) {
    if (cellmc[i] != nullptr) m_cells->addObject(cellmc[i]);
    if (glitterLayer[i] != nullptr) m_cellGlitters->addObject(glitterLayer[i]);
  }
  for (int i = 0; i < kPacks; ++i) {
    if (eglitterLayer[i] != nullptr) m_energyGlitters->addObject(eglitterLayer[i]);
  }
  m_energyPrices->removeAllObjects();
  m_energyAmounts->removeAllObjects();
  for (int i = 0; i < kPacks; ++i) {
    // Prices and amounts are copied from the fixed tables; the amount label reads "x " before the
    // number.
    m_energyPrices->addObject(CommUtil::int2CCString(kEnergyPrice[i]));
    m_energyAmounts->addObject(CommUtil::int2CCString(kEnergyAmount[i]));
    setLabel(priceTF[i], CommUtil::int2String(kEnergyPrice[i]));
    setLabel(numTF[i], "x " + CommUtil::int2String(kEnergyAmount[i]));
  }
}

void TKRechargeLayer::onActive() {
  // Index i is the text for tab i (cash, coin, energy), matching the values of m_curTab.
  static const char* const kTabKeys[kTabs] = {"recharge_title_cash", "recharge_title_coin",
                                              "energyAdd_title"};
  for (int i = 0; i < kTabs; ++i) {
    if (tabTF[i] != nullptr) UIUtil::fitLabelText(tabTF[i], text(kTabKeys[i]), false);
    if (tabBtn[i] != nullptr) tabBtn[i]->setTouchPriority(0);
  }
  // Every tab is reset first, then the tab in m_curTab is opened, which setTabIndex may have
  // changed while the dialog was closed.
  hideAllContent();
  onTabBtnClickHandler();
  for (int i = 0; i < kPacks; ++i) {
    if (addEnergyBtn[i] != nullptr) addEnergyBtn[i]->resetState(1.0f);
  }
}

void TKRechargeLayer::onClose() {}

// -- tabs --------------------------------------------------------------------------

void TKRechargeLayer::onTabBtnClickHandler() {
  // 1 opens coins, 0 opens cash, and any other value, such as 2, opens energy.
  if (m_curTab == 1) {
    onTabBtn2ClickHandler();
  } else if (m_curTab != 0) {
    onTabBtn3ClickHandler();
  } else {
    onTabBtn1ClickHandler();
  }
}

// Leaves every tab unselected and both layers hidden for the caller to turn its own tab on. The
// title is refreshed here, so m_curTab must be set before this is called.
void TKRechargeLayer::hideAllContent() {
  if (rechargeLayer != nullptr) rechargeLayer->setVisible(false);
  if (energyLayer != nullptr) energyLayer->setVisible(false);
  for (int i = 0; i < kTabs; ++i) setTabLook(tabBtn[i], false);
  updateTitleTF();
}

void TKRechargeLayer::updateTitleTF() {
  // Any tab other than 1 or 2 gets the cash title.
  std::string key = m_curTab == 2   ? "energyAdd_title"
                    : m_curTab == 1 ? "recharge_title_coin"
                                    : "recharge_title_cash";
  if (titleTF == nullptr) return;
  titleTF->setString(text(key.c_str()).c_str());
  UIUtil::standardLabelTTF(titleTF, "SecOrigBB.ttf", ccc3(92, 64, 23));
}

void TKRechargeLayer::onTabBtn1ClickHandler() {
  TKDevice::onUMEvent("Level3", "Level3_3");
  // The tab is stored before hideAllContent so that the title it sets matches this tab.
  m_curTab = 0;
  hideAllContent();
  setTabLook(tabBtn[0], true);
  if (rechargeLayer != nullptr) rechargeLayer->setVisible(true);
  populateRechargeData();
}

void TKRechargeLayer::onTabBtn2ClickHandler() {
  TKDevice::onUMEvent("Level3", "Level3_2");
  m_curTab = 1;
  hideAllContent();
  setTabLook(tabBtn[1], true);
  // Cash and coins share one layer; populateRechargeData picks the list from m_curTab.
  if (rechargeLayer != nullptr) rechargeLayer->setVisible(true);
  populateRechargeData();
}

void TKRechargeLayer::onTabBtn3ClickHandler() {
  TKDevice::onUMEvent("Level3", "Level3_1");
  m_curTab = 2;
  hideAllContent();
  setTabLook(tabBtn[2], true);
  if (energyLayer != nullptr) energyLayer->setVisible(true);
  updateEnergyLT();
  addGlitters(m_energyGlitters, 6.0f);
  if (m_offerWallBtn != nullptr) {
    TKPlayer* p = player();
    // The offer wall button shows only for a player whose offerWall is 1, and stays hidden when
    // there is no player.
    const bool shown = p != nullptr && p->offerWall == 1;
    m_offerWallBtn->setVisible(shown);
    if (shown) {
      m_offerWallBtn->setTitleForState(CCString::create(text("FBbindtitle2")),
                                       CCControlStateNormal);
    }
  }
}

void TKRechargeLayer::onTabBtn1Click(CCObject*, unsigned int) { onTabBtn1ClickHandler(); }
void TKRechargeLayer::onTabBtn2Click(CCObject*, unsigned int) { onTabBtn2ClickHandler(); }
void TKRechargeLayer::onTabBtn3Click(CCObject*, unsigned int) { onTabBtn3ClickHandler(); }

// A layer that already has a child is skipped, so revisiting a tab does not stack glitters;
// onCloseButtonClick empties the cell layers so the next opening adds fresh ones. Scale is 1 or 2,
// and the second setState argument runs from 0 to 12/divisor, for example 0 to 4 with the cells'
// divisor of 3.
void TKRechargeLayer::addGlitters(CCArray* layers, float divisor) {
  for (unsigned int i = 0; i < layers->count(); ++i) {
    auto* layer = dynamic_cast<CCNode*>(layers->objectAtIndex(i));
    if (layer == nullptr || layer->getChildrenCount() > 0) continue;
    TKComSpineNode* glitter = TKComSpineNode::create();
    if (glitter == nullptr) continue;
    glitter->setScale(static_cast<float>(std::rand() % 2 + 1));
    glitter->setState("Glitter", static_cast<float>(std::rand() % 13) / divisor, -1, true);
    layer->addChild(glitter);
  }
}

// -- the package cells -----------------------------------------------------------------

void TKRechargeLayer::populateRechargeData() {
  // Every cell is laid out with points measured on the last cell, which is made visible before it
  // is measured.
  CCControlButton* last = cellmc[kCells - 1];
  if (last != nullptr) last->setVisible(true);
  const CCSize size = last != nullptr ? last->getContentSize() : CCSizeZero;
  // Sizes are cut to whole units first: a 200.7 by 150.2 cell counts as 200 by 150, putting the
  // picture (0.28, 0.6) at (56, 90).
  const double w = static_cast<int>(size.width);
  const double h = static_cast<int>(size.height);
  static const double kFactors[10][2] = {{0.28, 0.6}, {0.62, 0.55}, {0.5, 0.15}, {0.8, 0.55},
                                         {0.65, 0.15}, {0.8, 0.1},  {0.8, 0.75}, {0.18, 0.72},
                                         {0.1, 0.82},  {0.7, 0.76}};
  CCPoint points[10];
  for (int i = 0; i < 10; ++i) {
    points[i] = CCPoint(static_cast<float>(kFactors[i][0] * w), static_cast<float>(kFactors[i][1] * h));
  }
  TKGameSession* s = session();
  // The list shown is retained in m_packages, new before old is released, so later clicks index
  // the same records the cells display.
  CCArray* list = s == nullptr ? nullptr : m_curTab == 1 ? s->rechargeCoinList : s->rechargeCashList;
  CC_SAFE_RETAIN(list);
  CC_SAFE_RELEASE(m_packages);
  m_packages = list;
  for (int i = 0; i < kCells; ++i) {
    auto* record = list != nullptr && i < static_cast<int>(list->count())
                       ? dynamic_cast<CCArray*>(list->objectAtIndex(i))
                       : nullptr;
    // A list shorter than the shelf, or a record without its four
    // fields, leaves its cell hidden.
    const bool usable = record != nullptr && record->count() >= 4;
    if (cellmc[i] != nullptr) cellmc[i]->setVisible(usable);
    if (glitterLayer[i] != nullptr) glitterLayer[i]->setVisible(usable);
    // Cell and picture share an index, so cell 0 of the coin tab shows recharge_coin0.png.
    if (usable) populateCell(i, i, record, points);
  }
  addGlitters(m_cellGlitters, 3.0f);
}

void TKRechargeLayer::populateCell(int cell, int picture, CCArray* record,
                                   const CCPoint points[10]) {
  CCControlButton* button = cellmc[cell];
  if (button == nullptr || record == nullptr) return;
  const bool coinTab = m_curTab == 1;
  const std::string itemIcon = coinTab ? "100021.png" : "100020.png";
  const std::string currency = _getCashDataStr(record, 2);
  const bool storeChannel = SNSPlatform::shared()->isGoogleOrIosChannal();

  // The four badges start hidden; only the record's fifth field turns them on.
  CCSprite* hot = sprite(storeChannel ? "hot.png" : "hot_cn.png");
  hot->setScale(0.8f);
  hot->setPosition(points[8]);
  CCSprite* plus = sprite("addImgSp.png");
  plus->setScale(1.0f);
  plus->setPosition(points[9]);
  CCLabelTTF* bonus = cellLabel(25);
  bonus->setPosition(points[6]);
  bonus->setColor(ccc3(255, 0, 0));
  CCSprite* best = sprite(storeChannel ? "recharge_value.png" : "recharge_value_cn.png");
  best->setPosition(points[7]);
  for (CCNode* badge : {static_cast<CCNode*>(hot), static_cast<CCNode*>(plus),
                        static_cast<CCNode*>(bonus), static_cast<CCNode*>(best)}) {
    badge->setVisible(false);
  }

  // A loop per tag removes every child carrying it, so refilling a cell does not duplicate its
  // contents.
  for (int tag = kPicture; tag <= kPlus; ++tag) {
    while (CCNode* old = button->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
  }

  CCString* pictureName = CCString::createWithFormat("recharge_%s%d.png", coinTab ? "coin" : "cash",
                                                     picture);
  CCSprite* pictureSprite = sprite(pictureName->getCString());
  pictureSprite->setPosition(points[0]);
  CCSprite* item = sprite(itemIcon);
  item->setPosition(points[1]);
  item->setScale(0.36f);
  CCSprite* currencyIcon = nullptr;
  // "cash" shows the cash icon at scale 0.44, an empty currency shows dollar.png, and any other
  // currency shows "<currency>.png".
  if (currency == "cash") {
    // Coins sold for the game's cash show the cash icon.
    currencyIcon = sprite("100020.png");
    currencyIcon->setScale(0.44f);
  } else {
    currencyIcon = sprite(currency.empty() ? "dollar.png" : currency + ".png");
  }
  currencyIcon->setPosition(points[2]);

  CCLabelTTF* amount = CCLabelTTF::create(_getCashDataStr(record, 1).c_str(), "SecOrigBB.ttf", 28);
  amount->setPosition(points[3]);
  CCLabelTTF* price = CCLabelTTF::create("", "SecOrigBB.ttf", 25);
  // The "Taviad" currency adds a suffix to the price and moves it to points[5]; every other price
  // sits at points[4].
  if (currency == "Taviad") {
    price->setString((_getCashDataStr(record, 0) + "个Tavi豆").c_str());
    price->setPosition(points[5]);
  } else {
    price->setString(_getCashDataStr(record, 0).c_str());
    price->setPosition(points[4]);
  }
  UIUtil::standardLabelTTF(amount, "SecOrigBB.ttf", ccc3(255, 255, 255));
  UIUtil::standardLabelTTF(price, "SecOrigBB.ttf", ccc3(255, 255, 255));

  pictureSprite->setTag(kPicture);
  item->setTag(kItemIcon);
  currencyIcon->setTag(kCurrencyIcon);
  amount->setTag(kAmount);
  price->setTag(kPrice);
  best->setTag(kBestValue);
  bonus->setTag(kBonus);
  hot->setTag(kHot);
  plus->setTag(kPlus);
  for (CCNode* child : {static_cast<CCNode*>(item), static_cast<CCNode*>(currencyIcon),
                        static_cast<CCNode*>(amount), static_cast<CCNode*>(price),
                        static_cast<CCNode*>(best), static_cast<CCNode*>(bonus),
                        static_cast<CCNode*>(hot), static_cast<CCNode*>(pictureSprite),
                        static_cast<CCNode*>(plus)}) {
    button->addChild(child);
  }
  // The badges stay above the package's picture, which is added after them.
  for (CCNode* badge : {static_cast<CCNode*>(best), static_cast<CCNode*>(hot),
                        static_cast<CCNode*>(plus), static_cast<CCNode*>(bonus)}) {
    badge->setZOrder(1);
  }

  // A fifth field of "v" shows the best value badge. A positive number such as "20" on an amount
  // of "120" shows bonus "20" with the hot and plus badges and sets the amount label to 100. "0"
  // or other text leaves every badge hidden.
  if (record->count() > 4) {
    const std::string badge = _getCashDataStr(record, 4);
    if (badge == "v") {
      best->setVisible(true);
    } else {
      const int extra = std::atoi(badge.c_str());
      if (extra > 0) {
        bonus->setString(badge.c_str());
        bonus->setVisible(true);
        hot->setVisible(true);
        plus->setVisible(true);
        amount->setString(
            CommUtil::int2String(std::atoi(_getCashDataStr(record, 1).c_str()) - extra).c_str());
      }
    }
  }
}

void TKRechargeLayer::updateEnergyLT() {
  TKPlayer* p = player();
  if (p == nullptr) return;
  // The level row is looked up by the player's level; without it nothing is updated.
  auto* row = dynamic_cast<TKLevelDefault*>(TKDatabaseDefault::shared()->objectForKey(p->level));
  if (row == nullptr) return;
  // At or above the cap the recovery timer is zeroed and the info label shows the "Recovery" text;
  // below the cap the label keeps its text.
  if (p->visitEnergy >= row->maxVisitEnergy) {
    p->energyTime = 0;
    setLabel(infoTF, text("Recovery"));
  }
  Gui::shared()->updateProgressBar(progressLayer, static_cast<float>(p->visitEnergy),
                                   static_cast<float>(row->maxVisitEnergy), nullptr, "");
}

void TKRechargeLayer::onCloseButtonClick(CCObject*, unsigned int) {
  // Emptied so that addGlitters refills these layers the next time the dialog opens.
  for (int i = 0; i < kCells; ++i) {
    if (glitterLayer[i] != nullptr) glitterLayer[i]->removeAllChildrenWithCleanup(true);
  }
  close();
}

void TKRechargeLayer::onSubClick(CCObject*, unsigned int) {
  if (TKHelpLayer* help = TKHelpLayer::shared()) {
    TKPopupManager::shared()->showPopup(help, true, nullptr, nullptr, true);
  }
}

void TKRechargeLayer::onOfferWallBtnClick(CCObject*, unsigned int) {
  TKPlayer* p = player();
  // Sends uid 0 when there is no player.
  TKDevice::onTapjoyOffersWall(CommUtil::int2String(p != nullptr ? p->gameuid : 0));
}

// -- purchases -------------------------------------------------------------------------

std::string TKRechargeLayer::_getCashDataStr(CCArray* record, int index) {
  // An out-of-range index, a null record or a non-string entry all read as "".
  if (record == nullptr || index < 0 || index >= static_cast<int>(record->count())) return "";
  auto* value = dynamic_cast<CCString*>(record->objectAtIndex(index));
  return value != nullptr ? value->getCString() : "";
}

double TKRechargeLayer::_getCashDataInt(CCArray* record, int index) {
  // Parsed with atof, so "1.99" gives 1.99 and "" gives 0.
  return std::atof(_getCashDataStr(record, index).c_str());
}

// Cash for a coin shortfall, rounded to nearest and at least 1: 250 coins at 100 a cash give
// round(2.5) = 3, while 30 coins give round(0.3) = 0, raised to 1. A zero or negative input gives
// 0.
int TKRechargeLayer::lackCoinCash(int coins, int rate) {
  if (coins < 1 || rate < 1) return 0;
  const float quotient = static_cast<float>(coins) / static_cast<float>(rate);
  return std::max(1, static_cast<int>(std::round(quotient)));
}

std::string TKRechargeLayer::orderText(const std::string& unitKey, const std::string& amount) {
  TKPlayer* p = player();
  // Builds "deviceUid:gameuid:unitKey:amount:time", for example unit "points" and amount "120"
  // between the uid and the current time.
  return TKGlobalData::shared()->deviceUid + ":" +
         CommUtil::int2String(p != nullptr ? p->gameuid : 0) + ":" + unitKey + ":" + amount + ":" +
         CommUtil::int2String(CommUtil::getCurrentTime());
}

void TKRechargeLayer::cellClicked(int cell) {
  // Each tab logs its own event name with the 1-based cell number.
  if (m_curTab == 1) {
    TKDevice::onUMEvent("Level3", "Level3_2_" + CommUtil::int2String(cell));
  } else if (m_curTab == 0) {
    TKDevice::onUMEvent("Level3", "Level3_4_" + CommUtil::int2String(cell));
  }
  // Cells are numbered from 1, while packages are indexed from 0.
  onCellClickConfirm(cell - 1);
  // Stored after the confirm call; callexchangecoinconfirm sends it as the "id" of the coin
  // purchase.
  m_lastCell = cell - 1;
}

void TKRechargeLayer::OnCellClick1(CCObject*, unsigned int) { cellClicked(1); }
void TKRechargeLayer::OnCellClick2(CCObject*, unsigned int) { cellClicked(2); }
void TKRechargeLayer::OnCellClick3(CCObject*, unsigned int) { cellClicked(3); }
void TKRechargeLayer::OnCellClick4(CCObject*, unsigned int) { cellClicked(4); }
void TKRechargeLayer::OnCellClick5(CCObject*, unsigned int) { cellClicked(5); }
void TKRechargeLayer::OnCellClick6(CCObject*, unsigned int) { cellClicked(6); }

void TKRechargeLayer::onCellClickConfirm(int index) {
  TKAudioEngine::shared()->playEffect("PopUpOpen", false);
  auto* record = m_packages != nullptr && index >= 0 &&
                         index < static_cast<int>(m_packages->count())
                     ? dynamic_cast<CCArray*>(m_packages->objectAtIndex(index))
                     : nullptr;
  // Indexes m_packages, the list the cells were built from; a record with fewer than four fields
  // is ignored. The chosen record is retained in m_selected for the payment and confirm callbacks.
  if (record == nullptr || record->count() < 4) return;
  CC_SAFE_RETAIN(record);
  CC_SAFE_RELEASE(m_selected);
  m_selected = record;
  const std::string unitKey = m_curTab == 1 ? "coin" : "points";
  TKDevice::onUMEvent("gppay", unitKey + CommUtil::int2String(index));
  // Coin packages priced in game cash are swapped inside the game: too few points opens the cash
  // tab, enough shows the warning popup with confirm and cancel callbacks.
  if (m_curTab == 1 && _getCashDataStr(record, 2) == "cash") {
    const double price = _getCashDataInt(record, 0);
    TKPlayer* p = player();
    if (p == nullptr || static_cast<double>(p->points) < price) {
      onTabBtn1ClickHandler();
      return;
    }
    CCDictionary* items = CCDictionary::create();
    items->setObject(CCString::create(_getCashDataStr(record, 1)), kCoinItem);
    TKWarnLayer::shared()->show(
        items, static_cast<int>(price),
        CCCallFuncO::create(this, callfuncO_selector(TKRechargeLayer::callexchangecoinconfirm),
                            nullptr),
        CCCallFuncO::create(this, callfuncO_selector(TKRechargeLayer::callcancel), nullptr), false);
    return;
  }
  // Every other package goes to the store payment with its unit key.
  _doPayment(unitKey);
}

void TKRechargeLayer::_doPayment(const std::string& unitKey) {
  CCArray* record = m_selected;
  if (record == nullptr) return;
  const double price = _getCashDataInt(record, 0);
  const double amount = _getCashDataInt(record, 1);
  const std::string subject = _getCashDataStr(record, 1) + text(unitKey.c_str());
  const std::string order = orderText(unitKey, _getCashDataStr(record, 1));
  // Field 3 is passed as the first argument, the price as a float string and the amount cut to an
  // int.
  TKPay::purchase(_getCashDataStr(record, 3).c_str(),
                  CommUtil::float2String(static_cast<float>(price)).c_str(), subject.c_str(),
                  static_cast<int>(amount), order.c_str());
  // The purchase's outcome is not read here; the player is asked instead, and OK relogs in through
  // resetgame.
  askAfterPayment();
}

void TKRechargeLayer::askAfterPayment() {
  // The local store's payment sheet is a dialog of the game: the question
  // would take its place in the popup queue, so it waits for the sheet.
  // (The wait is not the dialog's own schedule: the closed dialog's timers
  // are paused.)
  TKLocalStore* store = TKLocalStore::shared();
  // While the local store's sheet is busy, a waiter ticks every 0.1 s and calls back when the
  // sheet closes.
  if (TKStoreBridge::current() == store && store->isBusy()) {
    // A second call during the wait does not start another waiter.
    if (!m_waitingForSheet) {
      m_waitingForSheet = true;
      m_sheetWait = PaymentSheetWait::create(this);
      m_sheetWait->retain();
    }
    return;
  }
  TKConfirmLayer* question = TKConfirmLayer::shared();
  question->setInfo(text("支付完成后请根据支付情况点击"));
  question->setOkTextStr(text("支付成功"));
  question->setCancelTextStr(text("未完成支付"));
  question->setType("normal");
  // Only OK has an action; cancel and close just dismiss the question.
  question->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKRechargeLayer::resetgame)));
  question->setCancelFunction(nullptr);
  question->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(question, true, nullptr, nullptr, true);
}

// Called by the waiter's tick; returns while the sheet is still busy, otherwise stops the wait and
// asks.
void TKRechargeLayer::waitForPaymentSheet(float) {
  if (TKLocalStore::shared()->isBusy()) return;
  stopWaitingForSheet();
  askAfterPayment();
}

void TKRechargeLayer::stopWaitingForSheet() {
  if (m_sheetWait != nullptr) {
    m_sheetWait->stop();
    m_sheetWait->release();
    m_sheetWait = nullptr;
  }
  m_waitingForSheet = false;
}

TKRechargeLayer::PaymentSheetWait* TKRechargeLayer::PaymentSheetWait::create(
    TKRechargeLayer* dialog) {
  // The waiter keeps a raw pointer to the dialog, and stop() clears it before the dialog releases
  // the waiter, so a late tick reaches nothing. The dialog retains the waiter after create returns
  // it autoreleased.
  auto* wait = new PaymentSheetWait();
  wait->m_dialog = dialog;
  wait->autorelease();
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(PaymentSheetWait::tick), wait, 0.1f, false);
  return wait;
}

void TKRechargeLayer::PaymentSheetWait::stop() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(PaymentSheetWait::tick), this);
  m_dialog = nullptr;
}

void TKRechargeLayer::PaymentSheetWait::tick(float dt) {
  if (m_dialog != nullptr) m_dialog->waitForPaymentSheet(dt);
}

void TKRechargeLayer::resetgame() { TKGameController::shared()->relogin(true); }

void TKRechargeLayer::callexchangecoinconfirm(CCObject*) {
  // The success text is shown before the player and record checks.
  floating("FortumoPaySuccess");
  TKPlayer* p = player();
  CCArray* record = m_selected;
  if (p == nullptr || record == nullptr) return;
  // Amount and price are cut to whole numbers before being sent.
  const int coins = static_cast<int>(_getCashDataInt(record, 1));
  const int price = static_cast<int>(_getCashDataInt(record, 0));
  CCDictionary* source = CCDictionary::create();
  source->setObject(CCString::create("coin"), "type");
  source->setObject(CommUtil::int2CCString(coins), "num");
  source->setObject(CCString::create(SNSPlatform::shared()->getPayIcon()), "payIcon");
  source->setObject(CommUtil::int2CCString(m_lastCell), "id");
  ShopPurchase* purchase = ShopPurchase::create();
  purchase->itemId = std::atoi(kCoinItem);
  purchase->cashCharged = price;
  // The charges are stored as cash spent and coins negative, the same values passed to
  // updateCashAndCoin below.
  purchase->coinsCharged = -coins;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuySouceByCash");
  command->add("source", source);
  purchase->attachTo(command);
  command->doSend();
  // The player's totals change at once, without waiting for the command's reply.
  p->updateCashAndCoin(price, -coins);
  showCoin();
}

void TKRechargeLayer::callcancel(CCObject*) { showCoin(); }

void TKRechargeLayer::showLackCoin(int missingCoins) {
  // Static: it works on the shared dialog, storing the shortfall even when no offer follows.
  TKRechargeLayer* dialog = shared();
  dialog->m_lackCoins = missingCoins;
  TKGameSession* s = session();
  // Without a session the rate is 0, so lackCoinCash gives 0 and nothing is offered.
  const int price = lackCoinCash(missingCoins, s != nullptr ? s->getCashToCoinNum() : 0);
  tellEntry(-1, missingCoins);
  if (price < 1) {
    // No coins missing, or no rate at the player's level: nothing to offer.
    engine2d::CCLog("recharge: no coin offer for %d coins", missingCoins);
    return;
  }
  dialog->m_lackPrice = price;
  CCDictionary* items = CCDictionary::create();
  items->setObject(CommUtil::int2CCString(missingCoins), kCoinItem);
  TKWarnLayer::shared()->show(
      items, price,
      CCCallFuncO::create(dialog, callfuncO_selector(TKRechargeLayer::callCash2Coin), nullptr),
      nullptr, false);
}

void TKRechargeLayer::callCash2Coin(CCObject*) {
  TKPlayer* p = player();
  if (p == nullptr) return;
  // Too few points queues the dialog on the cash tab instead of buying.
  if (p->points < m_lackPrice) {
    TKPopupManager::shared()->showPopup(setTabIndex(0), true, nullptr, nullptr, true);
    onTabBtn1ClickHandler();
    return;
  }
  CCDictionary* source = CCDictionary::create();
  source->setObject(CCString::create("lackCoinBuy"), "type");
  source->setObject(CommUtil::int2CCString(m_lackCoins), "num");
  ShopPurchase* purchase = ShopPurchase::create();
  purchase->itemId = std::atoi(kCoinItem);
  purchase->cashCharged = m_lackPrice;
  purchase->coinsCharged = -m_lackCoins;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuySouceByCash");
  command->add("source", source);
  purchase->attachTo(command);
  command->doSend();
  p->updateCashAndCoin(m_lackPrice, -m_lackCoins);
}

// -- energy packs ------------------------------------------------------------------------

void TKRechargeLayer::energyClicked(int pack, CCObject* sender) {
  TKDevice::onUMEvent("Level3", "Level3_1_" + CommUtil::int2String(pack));
  // The pack number, 1 to 3, is stored before onEnergyAddClick reads it.
  m_energyPack = pack;
  onEnergyAddClick(sender);
}

void TKRechargeLayer::onEnergyAddClick1(CCObject* sender, unsigned int) { energyClicked(1, sender); }
void TKRechargeLayer::onEnergyAddClick2(CCObject* sender, unsigned int) { energyClicked(2, sender); }
void TKRechargeLayer::onEnergyAddClick3(CCObject* sender, unsigned int) { energyClicked(3, sender); }

void TKRechargeLayer::onEnergyAddClick(CCObject* sender, unsigned int) {
  // When cash spending needs confirming, a TKConfirmButton that cannot handle the press stops
  // here; otherwise it is reset and the purchase goes on.
  if (TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button != nullptr && !button->getCanhandle()) return;
    if (button != nullptr) button->resetState(1.0f);
  }
  TKDevice::onUMEvent("gppay", "energy" + CommUtil::int2String(m_energyPack));
  // A pack outside 1..kPacks is dropped after the event is logged.
  if (m_energyPack < 1 || m_energyPack > kPacks) return;
  const int price = kEnergyPrice[m_energyPack - 1];
  TKPlayer* p = player();
  if (p != nullptr && p->playerPointIsEnough(price)) {
    _onConfirmCashLayer();
  } else {
    onTabBtn1ClickHandler();
  }
}

void TKRechargeLayer::_onConfirmCashLayer() {
  TKPlayer* p = player();
  if (p == nullptr || m_energyPack < 1 || m_energyPack > kPacks) return;
  const int price = kEnergyPrice[m_energyPack - 1];
  const int energy = kEnergyAmount[m_energyPack - 1];
  floating("FortumoPaySuccess");
  // Charged and credited before the command is sent; the undo below corrects it from the reply or
  // reverts it.
  p->updateCashAndCoin(price, 0);
  p->updatePlayerData("visitEnerge", energy);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("EnergyCmd");
  command->add("action", "buy");
  command->add("energyId", m_energyPack);
  // The screen shows the pack at once; the server's figures replace it, a
  // refusal takes it back.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [price, energy](TKNetResult*) {
    if (TKPlayer* me = player()) {
      me->updateCashAndCoin(-price, 0);
      me->updatePlayerData("visitEnerge", -energy);
    }
  };
  // The reply only adjusts by differences: a cost of 12 against a price of 10 charges 2 more, and
  // energy going from 20 to 30 on a pack of 15 takes 5 back.
  undo->onReply = [price, energy](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    TKPlayer* me = player();
    if (data == nullptr || me == nullptr) return;
    if (data->objectForKey("cost") != nullptr) {
      const int cost = data->valueForKey("cost")->intValue();
      if (cost != price) me->updateCashAndCoin(cost - price, 0);
    }
    if (data->objectForKey("newEnergy") != nullptr && data->objectForKey("oldEnergy") != nullptr) {
      const int added =
          data->valueForKey("newEnergy")->intValue() - data->valueForKey("oldEnergy")->intValue();
      if (added != energy) me->updatePlayerData("visitEnerge", added - energy);
    }
  };
  undo->attachTo(command);
  command->doSend();
  // Redraws the energy bar with the energy already added.
  updateEnergyLT();
}

}  // namespace TillKeep

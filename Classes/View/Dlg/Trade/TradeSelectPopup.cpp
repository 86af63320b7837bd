/*
 * Runs the sell chooser dialog, a retained shared instance built from the "tradeSelectUI.ccbi"
 * layout. onActive fills the table from the session's silo or barn package, and picking a cell
 * calls updateRightLayer, which sets the chosen item, count and price and shows the two sliders.
 * The touch handlers move the slider knobs and recompute count and price, with updateRightTopBtn
 * keeping both in range. refreshNews and onGameTick run the advert cool-down through the game tick
 * queue under kTick. onAddBtn sends the offer, updates the session's trade list and package at
 * once, and then closes into TradePopup.
 */
#include "View/Dlg/Trade/TradeSelectPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Trade/TKTradeLayerManager.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/Trade/TradeSelectItem.h"
#include "View/Dlg/Trade/TradeStallUndo.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Key under which the dialog joins the game controller's tick queue; every add and remove of the
// countdown uses this same key.
const char* const kTick = "tradeSelectPublish";
constexpr int kSaleMission = 810002;

// Both helpers may return null, so every caller checks the result before using it.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// Null-tolerant visibility setter, because any bound layout node may be missing from the loaded
// layout.
void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

}  // namespace

// Holds the shared dialog; the destructor and purgePopup reset it to null so shared() builds a
// fresh one.
TradeSelectPopup* TradeSelectPopup::m_pObjManager = nullptr;

TradeSelectPopup* TradeSelectPopup::create() {
  auto* dialog = new TradeSelectPopup();
  dialog->init();
  dialog->autorelease();
  return dialog;
}

// Creates the dialog lazily and retains it, so it outlives the autorelease pool across many
// openings; purgePopup drops that retain.
TradeSelectPopup* TradeSelectPopup::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = create();
    m_pObjManager->retain();
  }
  return m_pObjManager;
}

TradeSelectPopup::TradeSelectPopup() {
  setCCBFileName("tradeSelectUI.ccbi");
  setClassName("TradeSelectPopup");
  setPopupTag(kPopupTag);
  m_rows = CCArray::create();
  m_rows->retain();
  // Cool-down length added to the session's adCdStart in cooldownLeft.
  m_cdLength = 300;
}

TradeSelectPopup::~TradeSelectPopup() {
  // Leaves the tick queue first, so the controller never ticks a destroyed dialog.
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(m_rows);
  CC_SAFE_RELEASE(m_tableView);
  // Must list the same members as SELECT_MEMBERS; a node added to one list and not the other is
  // either never released here or released without having been bound.
  CCNode** members[] = {
      reinterpret_cast<CCNode**>(&m_closeBtn),        reinterpret_cast<CCNode**>(&m_tabBtn0),
      reinterpret_cast<CCNode**>(&m_tabBtn1),         reinterpret_cast<CCNode**>(&m_addBtn),
      reinterpret_cast<CCNode**>(&m_titleTxt),        reinterpret_cast<CCNode**>(&m_titleInfo),
      reinterpret_cast<CCNode**>(&m_numTxT),          reinterpret_cast<CCNode**>(&m_priceTxT),
      reinterpret_cast<CCNode**>(&m_publishLayer),    reinterpret_cast<CCNode**>(&m_publishBtn),
      reinterpret_cast<CCNode**>(&m_publishImg),      reinterpret_cast<CCNode**>(&m_publishInfo),
      reinterpret_cast<CCNode**>(&m_cdTimeLayer),     reinterpret_cast<CCNode**>(&m_buyCdBtn),
      reinterpret_cast<CCNode**>(&m_cdTimeInfo),      reinterpret_cast<CCNode**>(&m_cdTime),
      reinterpret_cast<CCNode**>(&m_buyCdPrice),      reinterpret_cast<CCNode**>(&m_cdTimeInfoTwo),
      reinterpret_cast<CCNode**>(&chooseRightLayer),  reinterpret_cast<CCNode**>(&m_itemLayer),
      reinterpret_cast<CCNode**>(&m_sellNumBgSp),     reinterpret_cast<CCNode**>(&m_sellPriceBgSp),
      reinterpret_cast<CCNode**>(&m_sellNumCircleSp), reinterpret_cast<CCNode**>(&m_sellPriceCircleSp),
      reinterpret_cast<CCNode**>(&m_sellNumArrowSp),  reinterpret_cast<CCNode**>(&m_sellPriceArrowSp),
      reinterpret_cast<CCNode**>(&m_standSp),         reinterpret_cast<CCNode**>(&m_sellItemSp),
      reinterpret_cast<CCNode**>(&m_discountTipSp),   reinterpret_cast<CCNode**>(&m_maskLayer),
      reinterpret_cast<CCNode**>(&m_maskInfoLb),      reinterpret_cast<CCNode**>(&m_sellNumInfo),
      reinterpret_cast<CCNode**>(&m_sellPriceInfo),   reinterpret_cast<CCNode**>(&m_pCountLayer)};
  for (CCNode** slot : members) CC_SAFE_RELEASE(*slot);
  // Clears the shared pointer only when this object is the shared one, so a second dialog made
  // with create() leaves the singleton alone.
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

void TradeSelectPopup::purgePopup() {
  // Only the shared instance gives up its retain. The pointer is cleared before release, so the
  // destructor's own check finds nothing left to clear.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

TradeSelectPopup* TradeSelectPopup::setDataId(int position) {
  m_dataId = position;
  return this;
}

// X-macro naming every node bound from the layout. It expands into the name matching in
// onAssignCCBMemberVariable and member(), so a new bound field needs one entry here.
#define SELECT_MEMBERS(X)                                                                      \
  X(m_closeBtn) X(m_tabBtn0) X(m_tabBtn1) X(m_addBtn) X(m_titleTxt) X(m_titleInfo) X(m_numTxT) \
  X(m_priceTxT) X(m_publishLayer) X(m_publishBtn) X(m_publishImg) X(m_publishInfo)             \
  X(m_cdTimeLayer) X(m_buyCdBtn) X(m_cdTimeInfo) X(m_cdTime) X(m_buyCdPrice)                   \
  X(m_cdTimeInfoTwo) X(chooseRightLayer) X(m_itemLayer) X(m_sellNumBgSp) X(m_sellPriceBgSp)    \
  X(m_sellNumCircleSp) X(m_sellPriceCircleSp) X(m_sellNumArrowSp) X(m_sellPriceArrowSp)        \
  X(m_standSp) X(m_sellItemSp) X(m_discountTipSp) X(m_maskLayer) X(m_maskInfoLb)               \
  X(m_sellNumInfo) X(m_sellPriceInfo) X(m_pCountLayer)

bool TradeSelectPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  // Names bound for other targets, or unknown names, return false so the base loader can handle
  // them.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
#define SELECT_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  SELECT_MEMBERS(SELECT_BIND)
#undef SELECT_BIND
  return false;
}

// Looks a bound node up by its field name as a string; unknown names give null.
CCNode* TradeSelectPopup::member(const std::string& name) const {
#define SELECT_FIND(m) \
  if (name == #m) return m;
  SELECT_MEMBERS(SELECT_FIND)
#undef SELECT_FIND
  return nullptr;
}

SEL_CCControlHandler TradeSelectPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  // Maps the four callback names used in the layout file to handlers; any other name resolves to
  // null.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TradeSelectPopup::onCloseBtn);
  if (n == "onTabBtn") return cccontrol_selector(TradeSelectPopup::onTabBtn);
  if (n == "onPublishBtn") return cccontrol_selector(TradeSelectPopup::onPublishBtn);
  if (n == "onAddBtn") return cccontrol_selector(TradeSelectPopup::onAddBtn);
  return nullptr;
}

// Also called from onReloadCCB, so the labels are set again after a layout reload.
void TradeSelectPopup::setTexts() {
  if (m_addBtn != nullptr) {
    m_addBtn->setTitleForState(CCString::create(rawText("marketPopupNewsButton")),
                               CCControlStateNormal);
  }
  if (m_titleTxt != nullptr) m_titleTxt->setString(rawText("AddProducts"));
  if (m_maskInfoLb != nullptr) UIUtil::fitlabelForHeight(m_maskInfoLb, rawText("clickToSellTip"));
  if (m_sellNumInfo != nullptr) {
    UIUtil::fitLabelText(m_sellNumInfo,
                         std::string(rawText("marketPopupForSale")) + rawText("marketPopupQuantity"),
                         false);
  }
  if (m_sellPriceInfo != nullptr) {
    UIUtil::fitLabelText(m_sellPriceInfo, rawText("marketPopupTotalCost"), false);
  }
}

void TradeSelectPopup::initialize() {
  // These tags are what updateTabBtn and onTabBtn compare against m_tab to tell which storage a
  // tab shows.
  if (m_tabBtn0 != nullptr) m_tabBtn0->setTag(kSiloTab);
  if (m_tabBtn1 != nullptr) m_tabBtn1->setTag(kBarnTab);
  setTexts();
  if (m_numTxT != nullptr) m_numTxT->setString("");
  if (m_priceTxT != nullptr) m_priceTxT->setString("");
  if (m_buyCdPrice != nullptr) m_buyCdPrice->setString("1");
  if (m_addBtn != nullptr) m_addBtn->setEnabled(false);
  addTabBtnPic();
  if (m_sellNumBgSp != nullptr) {
    // The track's left edge assumes the sprite is centred on its x position: a 200-wide track at x
    // 300 gives left 200 and right 400. The price slider reuses these values, so both tracks must
    // share x position and width.
    m_trackWidth = m_sellNumBgSp->getContentSize().width;
    m_trackLeft = m_sellNumBgSp->getPositionX() - m_trackWidth / 2;
  }
  // Half the knob width widens the touch zone in isRectTouchInside past each track end.
  if (m_sellNumCircleSp != nullptr) m_knobHalf = m_sellNumCircleSp->getContentSize().width / 2;
}

void TradeSelectPopup::addTabBtnPic() {
  const std::pair<CCControlButton*, std::pair<int, const char*>> tabs[] = {
      {m_tabBtn0, {202, "seedStorage.png"}}, {m_tabBtn1, {203, "materialStorage.png"}}};
  for (const auto& tab : tabs) {
    CCControlButton* button = tab.first;
    if (button == nullptr) continue;
    // Removes the picture left by an earlier call under the same tag, so repeated calls do not
    // stack icons.
    if (CCNode* old = button->getChildByTag(tab.second.first)) old->removeFromParentAndCleanup(true);
    CCSprite* picture = CommUtil::imageToSprite(tab.second.second, false);
    if (picture == nullptr) continue;
    const CCSize size = button->getContentSize();
    picture->setPosition(CCPoint(size.width / 2, size.height / 2));
    picture->setScale(0.5f);
    picture->setTag(tab.second.first);
    button->addChild(picture, 200);
  }
}

void TradeSelectPopup::onReloadCCB() {
  // Without a display object there is nothing to rebuild.
  if (getDisplyObject() == nullptr) return;
  if (m_itemLayer != nullptr) m_itemLayer->removeAllChildrenWithCleanup(true);
  // Drops the old table with the cleared item layer, so the next renderItemList creates one inside
  // the reloaded layout.
  CC_SAFE_RELEASE_NULL(m_tableView);
  setTexts();
  GameUIFactory::onReloadCCB();
}

int TradeSelectPopup::cooldownLeft() const {
  // Cool-down remaining in CommUtil::getCurrentTime units: a start of 1000 with length 300, read
  // at 1100, leaves 200. Zero or less means the advert is free again.
  return m_cdStart + m_cdLength - CommUtil::getCurrentTime();
}

void TradeSelectPopup::onActive() {
  m_paidAdvert = false;
  if (m_addBtn != nullptr) m_addBtn->resetState(1.0f);
  // The list must be rebuilt before renderItemList, which sizes the table from m_rows' count.
  updateTabBtn();
  updateItemList();
  renderItemList();
  TKGameSession* s = session();
  m_cdStart = s != nullptr ? s->adCdStart : 0;
  // Advertising starts switched on only when the cool-down is already over; refreshNews then
  // decides from this whether the advert costs points.
  m_advertise = cooldownLeft() < 1;
  refreshNews();
  // The cleared choice makes onAddBtn return early until a cell is picked again.
  m_chosenItem.clear();
  setShown(m_maskLayer, true);
  setShown(m_pCountLayer, false);
  setShown(m_sellItemSp, false);
  setShown(m_discountTipSp, false);
  if (m_addBtn != nullptr) m_addBtn->setEnabled(false);
}

void TradeSelectPopup::updateTabBtn() {
  for (CCControlButton* button : {m_tabBtn0, m_tabBtn1}) {
    if (button == nullptr) continue;
    const bool current = button->getTag() == m_tab;
    // Only the button whose tag equals m_tab gets the selected background.
    if (CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite(
            current ? "DlgTabBtn2Selected.png" : "DlgTabBtn2Unselected.png")) {
      button->setBackgroundSpriteForState(background, CCControlStateNormal);
    }
  }
}

void TradeSelectPopup::onTabBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  // Stopping running actions and resetting the scale first keeps rapid taps from leaving the
  // button enlarged.
  button->stopAllActions();
  button->setScale(1.0f);
  button->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.2f), CCScaleTo::create(0.1f, 1.0f),
                                       CCScaleTo::create(0.05f, 1.1f),
                                       CCScaleTo::create(0.05f, 1.0f), nullptr));
  // Tapping the current tab only plays the bounce and does not reload the list.
  if (button->getTag() == m_tab) return;
  m_tab = button->getTag();
  updateTabBtn();
  updateItemList();
  renderItemList();
}

void TradeSelectPopup::updateItemList() {
  // Cleared first, so with no session or player the table shows no rows.
  m_rows->removeAllObjects();
  TKGameSession* s = session();
  TKPlayer* me = player();
  if (s == nullptr || me == nullptr) return;
  const bool silo = m_tab == kSiloTab;
  CCArray* goods = s->getSortPackageItems(silo ? s->cropPackage : s->materialPackage);
  const int capacity = silo ? me->seedMax : me->materialMax;
  const int load = silo ? s->getCropItemNum() : s->getMaterialItemNum();
  const std::string name = rawText(silo ? "SeedStorage" : "MaterialStorage");
  TKDevice::onUMEvent("Level13", silo ? "Level13_2" : "Level13_3");
  if (m_titleInfo != nullptr) {
    // Shows the storage name with its load and capacity, for example "name:35/50".
    m_titleInfo->setString(
        (name + ":" + std::to_string(load) + "/" + std::to_string(capacity)).c_str());
  }
  // Groups the sorted goods into arrays of two, one per table row, which getCurListByIdx hands to
  // the cells.
  CommUtil::convertArr2Arr(goods, 2, m_rows, true);
}

void TradeSelectPopup::renderItemList() {
  if (m_tableView == nullptr) {
    // Created once and retained; later calls only resize it to the current row count.
    m_tableView = TKTableViewExt<TradeSelectItem>::create();
    if (m_tableView == nullptr) return;
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_tableView);
  }
  m_tableView->setProperty(static_cast<int>(m_rows->count()), kCCScrollViewDirectionVertical, 360,
                           360, 350, 90);
}

CCArray* TradeSelectPopup::getCurListByIdx(int row) {
  // Out-of-range rows, or a row object that is not an array, give null.
  if (row < 0 || row >= static_cast<int>(m_rows->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_rows->objectAtIndex(static_cast<unsigned int>(row)));
}

void TradeSelectPopup::updateRightLayer(CCDictionary* item) {
  // Only the dictionary's first key is read, as the item id, and its value is the count held.
  CCArray* keys = item != nullptr ? item->allKeys() : nullptr;
  auto* key = keys != nullptr && keys->count() > 0 ? dynamic_cast<CCString*>(keys->objectAtIndex(0))
                                                   : nullptr;
  if (key == nullptr) return;
  TKItemDefault* row = TKModelRows::item(std::string(key->getCString()));
  // Goods without prices (no row, or no highest price) cannot be offered.
  if (row == nullptr || static_cast<int>(row->maxsell_coin) < 1) return;
  // The count is parsed as a float and truncated, so "7.9" counts as 7.
  const int n = static_cast<int>(std::atof(item->valueForKey(key->getCString())->getCString()));
  if (n < 1) return;
  m_chosenItem = key->getCString();
  // At most kMostItems go on sale, and the default count is half the stock. With 14 held, the
  // maximum is 10 and the count 7.
  m_maxCount = std::min(n, kMostItems);
  m_count = std::max(1, std::min(n / 2, kMostItems));
  float f = 1.0f;
  // Places the count knob at count over maximum. With 14 held, f = 7/10 = 0.7; with 5 held, f =
  // 2/5 = 0.4; with 1 held, f = 1. With 20 or more the count is 10 of 10, so f = 1.
  if (n >= 20) {
    f = 1.0f;
  } else if (n >= 10) {
    f = static_cast<float>(n / 2) / 10.0f;
  } else {
    f = static_cast<float>(n < 2 ? 1 : n / 2) / static_cast<float>(n);
  }
  if (m_sellNumCircleSp != nullptr) m_sellNumCircleSp->setPositionX(m_trackLeft + m_trackWidth * f);
  if (m_sellPriceCircleSp != nullptr) {
    // The price knob starts at mid-track, but the starting price is the item's plain sell price
    // times the count, capped next by updateRightTopBtn.
    m_sellPriceCircleSp->setPositionX(m_trackLeft + m_trackWidth * 0.5f);
  }
  m_unitPrice = row->sell_coin;
  m_price = m_unitPrice * m_count;
  m_maxUnitPrice = static_cast<int>(row->maxsell_coin);
  if (m_sellItemSp != nullptr) {
    const std::string frame = m_chosenItem + ".png";
    if (CCSpriteFrame* picture =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      m_sellItemSp->setDisplayFrame(picture);
    }
    m_sellItemSp->setVisible(true);
  }
  setShown(m_maskLayer, false);
  setShown(m_pCountLayer, true);
  // Clamps the starting count and price before they are shown and passed to the discount tip.
  updateRightTopBtn(true);
  updateRightTopTTF();
  TKTradeLayerManager::dealWithTipSpAndLb(std::atoi(m_chosenItem.c_str()), m_price, m_count,
                                          m_discountTipSp);
}

void TradeSelectPopup::updateRightTopBtn(bool enable) {
  if (m_addBtn != nullptr) m_addBtn->setEnabled(enable);
  // The clamps run in this order. A count of 12 with maximum 10 becomes 10. A price of 600 with
  // unit cap 50 then becomes min(600, 500) = 500. Values below 1 are raised to 1 last.
  m_count = std::min(m_count, m_maxCount);
  m_price = std::min(m_price, m_count * m_maxUnitPrice);
  if (m_count <= 1) m_count = 1;
  if (m_price <= 1) m_price = 1;
}

void TradeSelectPopup::updateRightTopTTF() {
  if (m_numTxT != nullptr) m_numTxT->setString(std::to_string(m_count).c_str());
  if (m_priceTxT != nullptr) m_priceTxT->setString(std::to_string(m_price).c_str());
}

// -- the sliders --------------------------------------------------------------------------

float TradeSelectPopup::touchX(CCNode* track, CCTouch* touch) const {
  // With no parent or touch this reports x 0. The result is in the track parent's space, the same
  // space as m_trackLeft.
  CCNode* parent = track != nullptr ? track->getParent() : nullptr;
  if (parent == nullptr || touch == nullptr) return 0;
  return parent->convertTouchToNodeSpace(touch).x;
}

float TradeSelectPopup::trackFraction(float x) const {
  // A zero-width track yields 0 instead of dividing by zero. Points outside the track give
  // fractions below 0 or above 1.
  return m_trackWidth > 0 ? (x - m_trackLeft) / m_trackWidth : 0.0f;
}

float TradeSelectPopup::knobFraction(CCNode* knob) const {
  return knob != nullptr ? trackFraction(knob->getPositionX()) : 0.0f;
}

bool TradeSelectPopup::isRectTouchInside(CCNode* track, CCNode* knob, CCTouch* touch) {
  CCNode* parent = track != nullptr ? track->getParent() : nullptr;
  if (parent == nullptr || touch == nullptr) return false;
  const CCPoint p = parent->convertTouchToNodeSpace(touch);
  const bool onIt = track->boundingBox().containsPoint(p) ||
                    (knob != nullptr && knob->boundingBox().containsPoint(p));
  // The touch must hit the track or knob box, and its x must lie within the track widened by half
  // a knob on each side.
  return onIt && p.x > m_trackLeft - m_knobHalf && p.x < m_trackLeft + m_trackWidth + m_knobHalf;
}

// The drag state is reset on every touch. Each touch is claimed even when no item is chosen, but
// then m_dragging stays false and moves are ignored.
bool TradeSelectPopup::ccTouchBegan(CCTouch* touch, CCEvent*) {
  m_dragging = false;
  m_dragTarget = 0;
  if (m_sellItemSp == nullptr || !m_sellItemSp->isVisible()) return true;
  const float right = m_trackLeft + m_trackWidth;
  if (isRectTouchInside(m_sellNumBgSp, m_sellNumCircleSp, touch)) {
    const float x = touchX(m_sellNumBgSp, touch);
    // A touch inside the widened zone but past a track end computes count and price from its
    // fraction without moving the knob. The clamps in updateRightTopBtn then pull the values back
    // into range.
    if (x >= m_trackLeft && x <= right && m_sellNumCircleSp != nullptr) {
      m_sellNumCircleSp->setPositionX(x);
    }
    const float f = trackFraction(x);
    // With maximum 10 and f 0.34 the count is ceil(3.4) = 4. With unit cap 50 and the price knob
    // at 0.5, the price is 4 × ceil(25) = 100.
    m_count = static_cast<int>(std::ceil(static_cast<float>(m_maxCount) * f));
    m_price = static_cast<int>(
        m_count * std::ceil(static_cast<double>(m_maxUnitPrice) * knobFraction(m_sellPriceCircleSp)));
    updateRightTopBtn(true);
    updateRightTopTTF();
    m_dragTarget = kCountSlider;
    m_dragging = true;
  }
  // Both sliders are tested independently; when a touch hits both, the price slider becomes the
  // drag target.
  if (isRectTouchInside(m_sellPriceBgSp, m_sellPriceCircleSp, touch)) {
    const float x = touchX(m_sellPriceBgSp, touch);
    if (x >= m_trackLeft && x <= right && m_sellPriceCircleSp != nullptr) {
      m_sellPriceCircleSp->setPositionX(x);
    }
    const float f = trackFraction(x);
    m_price = static_cast<int>(m_count * std::ceil(static_cast<double>(m_maxUnitPrice) * f));
    updateRightTopBtn(true);
    updateRightTopTTF();
    m_dragTarget = kPriceSlider;
    m_dragging = true;
  }
  return true;
}

void TradeSelectPopup::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (!m_dragging || m_sellItemSp == nullptr || !m_sellItemSp->isVisible()) return;
  CCNode* track = m_dragTarget == kCountSlider ? m_sellNumBgSp : m_sellPriceBgSp;
  const float x = touchX(track, touch);
  // Moves past either track end are ignored, so the knob stops at the last in-range position.
  if (x < m_trackLeft || x > m_trackLeft + m_trackWidth) return;
  const float f = trackFraction(x);
  if (m_dragTarget == kCountSlider) {
    if (m_sellNumCircleSp != nullptr) m_sellNumCircleSp->setPositionX(x);
    m_count = static_cast<int>(std::ceil(static_cast<float>(m_maxCount) * f));
    // Dragging the count keeps the price knob's fraction and scales the total to the new count,
    // truncating. With count 4, cap 50 and the knob at 0.5, the total is 100.
    m_price = static_cast<int>(static_cast<float>(m_count * m_maxUnitPrice) *
                               knobFraction(m_sellPriceCircleSp));
  } else {
    if (m_sellPriceCircleSp != nullptr) m_sellPriceCircleSp->setPositionX(x);
    // With count 4, cap 50 and f 0.33, the price is ceil(66) = 66.
    m_price = static_cast<int>(std::ceil(static_cast<float>(m_count * m_maxUnitPrice) * f));
  }
  updateRightTopBtn(true);
  updateRightTopTTF();
  // Refreshes the discount tip on every move, while ccTouchBegan leaves the tip as it was.
  TKTradeLayerManager::dealWithTipSpAndLb(std::atoi(m_chosenItem.c_str()), m_price, m_count,
                                          m_discountTipSp);
}

// Nothing to finish here: the drag state is reset by the next ccTouchBegan.
void TradeSelectPopup::ccTouchEnded(CCTouch*, CCEvent*) {}

// -- the advert -----------------------------------------------------------------------------

void TradeSelectPopup::refreshNews() {
  const int r = cooldownLeft();
  TKGameSession* s = session();
  setShown(m_publishLayer, true);
  setShown(m_cdTimeLayer, false);
  // During the cool-down, advertising costs points. The session's pointTime marks that choice and
  // m_paidAdvert records it, and onAddBtn reads both.
  if (r >= 1) {
    if (s != nullptr) s->pointTime = m_advertise ? 1 : 0;
    if (chooseRightLayer != nullptr) chooseRightLayer->setPosition(CCPoint(603, 200));
    m_paidAdvert = m_advertise;
    for (CCNode* shown : {static_cast<CCNode*>(m_cdTimeLayer), static_cast<CCNode*>(m_cdTimeInfo),
                          static_cast<CCNode*>(m_cdTimeInfoTwo), static_cast<CCNode*>(m_cdTime)}) {
      setShown(shown, true);
    }
    setShown(m_publishInfo, false);
    if (m_cdTimeInfo != nullptr) m_cdTimeInfo->setString(rawText("marketPopupAdCool"));
    if (m_cdTime != nullptr) m_cdTime->setString(CommUtil::getClockTimeString(r).c_str());
    if (m_cdTimeInfoTwo != nullptr) m_cdTimeInfoTwo->setString(rawText("marketAdd"));
    // Registers the per-tick countdown; onGameTick updates the clock and leaves the queue when the
    // state changes.
    TKGameController::shared()->addGameTickQueue(kTick, this);
  } else {
    if (s != nullptr) s->pointTime = 0;
    if (chooseRightLayer != nullptr) chooseRightLayer->setPosition(CCPoint(869, 230));
    if (m_publishInfo != nullptr) {
      m_publishInfo->setString(rawText("marketPopupAd"));
      m_publishInfo->setVisible(true);
    }
    setShown(m_cdTimeInfo, false);
    setShown(m_cdTime, false);
    setShown(m_cdTimeInfoTwo, false);
    m_paidAdvert = false;
  }
  setShown(m_publishImg, m_advertise);
  if (m_addBtn != nullptr) {
    // A paid advert with cash confirmation on needs two taps on the sale button; any other sale
    // needs one.
    m_addBtn->setTotalTimes(TKConfirmCashLayer::needConfirm() && m_paidAdvert ? 2 : 1);
  }
}

void TradeSelectPopup::onGameTick() {
  TKGameSession* s = session();
  const int r = cooldownLeft();
  // When a paid advert is selected or the cool-down has ended, the dialog leaves the queue and
  // rebuilds the panel. refreshNews joins the queue again while time remains.
  if ((s != nullptr && s->pointTime > 0) || r < 1) {
    TKGameController::shared()->removeGameTickQueue(kTick);
    refreshNews();
    return;
  }
  if (m_cdTime != nullptr) m_cdTime->setString(CommUtil::getClockTimeString(r).c_str());
}

void TradeSelectPopup::onPublishBtn(CCObject*, unsigned int) {
  // Toggling runs refreshNews, which also updates pointTime and the sale button's tap count.
  m_advertise = !m_advertise;
  setShown(m_publishImg, m_advertise);
  refreshNews();
}

// -- the sale ---------------------------------------------------------------------------------

void TradeSelectPopup::onAddBtn(CCObject* sender, unsigned int) {
  TKGameSession* s = session();
  TKPlayer* me = player();
  // Nothing is sent before an item has been chosen through updateRightLayer.
  if (s == nullptr || me == nullptr || m_chosenItem.empty()) return;
  // What a refused sale puts back: the stall and the advert values as they
  // were before this tap.
  tradestall::StallChange change(m_dataId);
  const int now = CommUtil::getCurrentTime();
  if (m_advertise) {
    // Any advertised sale restarts the cool-down, whether the advert was free or paid.
    s->adCdStart = now;
    if (s->pointTime == 1) {
      auto* button = dynamic_cast<TKConfirmButton*>(sender);
      if (TKConfirmCashLayer::needConfirm()) {
        // Under confirmation, a tap the confirm button does not accept returns here and only
        // counts toward the two taps.
        if (button == nullptr || !button->getCanhandle()) return;
        button->resetState(0);
      }
      // Paid adverts need at least one point; otherwise a message scrolls and the sale is not
      // sent.
      if (me->points < 1) {
        TKShowScrollingText::create(rawText("moneyNotEnough"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0),
                                    32.0f);
        return;
      }
      tradestall::buyAdvert();
      s->pointTime = 0;
      TKGameController::shared()->removeGameTickQueue(kTick);
      TKDevice::onUMEvent("Level13", "Level13_1");
    }
  }
  // The retain keeps this object alive through onCloseBtn, which switches to TradePopup, until the
  // matching release at the end.
  retain();  // the sale closes the dialog
  const int itemId = std::atoi(m_chosenItem.c_str());
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "sendTrade");
  command->add("dataid", m_dataId);
  command->add("itemid", m_chosenItem);
  command->add("itemcnt", m_count);
  command->add("price", m_price);
  command->add("putAd", m_advertise);
  TKUserTrade* trade = TKUserTrade::create();
  trade->createTime = now;
  trade->itemId = itemId;
  trade->itemCnt = m_count;
  trade->price = m_price;
  trade->dataId = m_dataId;
  trade->putAdTime = m_advertise ? now : 0;
  trade->friendUid = 0;
  trade->stallPosition = m_dataId;
  // The offer and the reduced stock take effect locally before the reply. The StallChange attached
  // to the command is what puts them back if the sale is refused.
  s->updateTradeList(trade, m_dataId);
  s->updatePackageItemCountById(m_chosenItem, -m_count);
  change.itemId = itemId;
  change.goods = -m_count;
  change.attachTo(command, trade, "putting goods on sale");
  command->doSend();
  // The count is copied before the fields are cleared and the dialog closes, for the feed text
  // below.
  const int count = m_count;
  if (m_addBtn != nullptr) m_addBtn->setEnabled(false);
  setShown(m_sellItemSp, false);
  if (m_numTxT != nullptr) m_numTxT->setString("");
  if (m_priceTxT != nullptr) m_priceTxT->setString("");
  onCloseBtn(nullptr, 0);
  TKItemDefault* row = TKModelRows::item(itemId);
  char amount[16];
  std::snprintf(amount, sizeof amount, "%d", count);
  TKStaticData* settings = TKStaticData::shared();
  const char* link = settings->stringFromKey("google_play_link");
  const char* picture = settings->stringFromKey("feed_trade_pic");
  // The story text joins the localized item name with "*" and the count, for example "name*7".
  // Missing static-data entries are sent as empty strings.
  TKUtilies::fbPublishStory(rawText("gameName"), rawText("feedshop1"),
                            std::string(rawText("feedshop2")) +
                                rawText(row != nullptr ? row->name.c_str() : "") + "*" + amount +
                                rawText("feedshop3"),
                            link != nullptr ? link : "", picture != nullptr ? picture : "");
  s->publicMerchants(kSaleMission);
  release();
}

void TradeSelectPopup::onCloseBtn(CCObject*, unsigned int) {
  // Leaving the tick queue on close keeps the countdown from running while the dialog is hidden.
  TKGameController::shared()->removeGameTickQueue(kTick);
  TKPopupManager::shared()->showPopup(TradePopup::shared(), true, nullptr, nullptr, true);
}

}  // namespace TillKeep

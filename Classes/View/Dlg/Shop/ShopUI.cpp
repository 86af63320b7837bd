/*
 * Runs the shop popup as a lazily created singleton holding seven tab lists of catalogue rows,
 * which buildLists rebuilds from the shop item list, the session's package offers and the player's
 * stored decorations. Each showing goes through onActive: it rebuilds the lists, marks the
 * selected tab button, runs the once-per-item unlock reminder, fills or refreshes one horizontal
 * table view and then sets the tab badges. m_currentItemId and m_scrollAnimated are left by
 * scrollToItem or the reminder and read by refreshList to scroll the strip. Closing slides the
 * panel down, puts it back at its resting point and empties the session's unlocked and gift
 * arrays, which feed the badges.
 */
#include "View/Dlg/Shop/ShopUI.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/TKTAManager.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Ticket/TKTicketLayer.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr int kPopupContainer = 2400;
constexpr int kTicketLevel = 14;
constexpr int kTouchPriority = 3;
constexpr const char* kReminderKey = "unlockReminder";
// The tab buttons' icons: the order is not the numeric one.
constexpr const char* kTabIcons[ShopUI::kTabs] = {"shop_tab1.png", "shop_tab2.png",
                                                  "shop_tab6.png", "shop_tab3.png",
                                                  "shop_tab4.png", "shop_tab5.png",
                                                  "shop_tab7.png"};
constexpr int kTabIconTag = 200;

// Both helpers return whatever the object manager holds at call time; every caller below checks
// the result for null.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Whether the touch lies on the node's box or on a visible descendant's.
bool nodeHolds(CCNode* node, CCTouch* touch, bool ownBox = true) {
  // An invisible node hides its whole subtree, so nothing beneath it can claim the touch.
  if (node == nullptr || !node->isVisible()) return false;
  // With ownBox false only the descendants are tested, each with its own box; a box with zero
  // width or height never matches.
  if (ownBox) {
    const CCPoint local = node->convertTouchToNodeSpace(touch);
    const CCSize size = node->getContentSize();
    if (size.width > 0 && size.height > 0 && local.x >= 0 && local.y >= 0 &&
        local.x <= size.width && local.y <= size.height) {
      return true;
    }
  }
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (nodeHolds(static_cast<CCNode*>(children->objectAtIndex(i)), touch)) return true;
  }
  return false;
}

// Whether the decimal id stands in the comma-joined list.
bool listHolds(const std::string& list, int id) {
  // Wrapping both sides in commas keeps partial ids from matching: for the list "12,34" and id 3,
  // ",3," is not found in ",12,34,", while id 34 finds ",34,". An empty list matches nothing.
  const std::string wrapped = "," + list + ",";
  return wrapped.find("," + std::to_string(id) + ",") != std::string::npos;
}

}  // namespace

ShopUI* ShopUI::s_shop = nullptr;

// The first call creates and initialises the shop; later calls return the stored pointer, so init
// runs once per instance.
ShopUI* ShopUI::shared() {
  if (s_shop == nullptr) {
    s_shop = new ShopUI();
    s_shop->init();
  }
  return s_shop;
}

ShopUI::ShopUI() {
  setCCBFileName("shopUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("ShopUI");
  setCloseOnKeyBackPressed(false);
  setModal(false);
}

ShopUI::~ShopUI() {
  CC_SAFE_RELEASE(m_listView);
  CC_SAFE_RELEASE(m_saleBadge);
  for (int i = 0; i < kTabs; ++i) {
    CC_SAFE_RELEASE(m_tabBtns[i]);
    CC_SAFE_RELEASE(m_tabTips[i]);
    CC_SAFE_RELEASE(m_tipNums[i]);
  }
  CC_SAFE_RELEASE(itemLayer);
  CC_SAFE_RELEASE(shopBg);
  CC_SAFE_RELEASE(ticketBtn);
  // The static pointer is cleared only when this is the stored instance, so the next shared()
  // builds a fresh shop.
  if (s_shop == this) s_shop = nullptr;
}

// The shop lives for the whole game.
void ShopUI::purgePopup() {}

// Reads without creating the shop, so asking before the first showing gives false.
bool ShopUI::getIsShopShow() { return s_shop != nullptr && s_shop->m_isShopShow; }
void ShopUI::setIsShopShow(bool showing) { shared()->m_isShopShow = showing; }

void ShopUI::setTabIndex(int tab) {
  // Out-of-range tabs are ignored, so m_tabIndex always indexes m_tabLists.
  if (tab < 0 || tab >= kTabs) return;
  shared()->m_tabIndex = tab;
}

bool ShopUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // CCB names are one-based: "tabBtn1" binds m_tabBtns[0] and "tipNum7" binds m_tipNums[6].
  for (int i = 0; i < kTabs; ++i) {
    const std::string n = std::to_string(i + 1);
    if (name == "tabBtn" + n) return bindTypedMember(m_tabBtns[i], node);
    if (name == "tabTip" + n) return bindTypedMember(m_tabTips[i], node);
    if (name == "tipNum" + n) return bindTypedMember(m_tipNums[i], node);
  }
  if (name == "itemLayer") return bindTypedMember(itemLayer, node);
  if (name == "shopBg") return bindTypedMember(shopBg, node);
  if (name == "ticketBtn") return bindTypedMember(ticketBtn, node);
  return false;
}

SEL_CCControlHandler ShopUI::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onShopBtn") return cccontrol_selector(ShopUI::onShopBtn);
  if (n == "onTabBtn") return cccontrol_selector(ShopUI::onTabBtn);
  if (n == "onTicketBtn") return cccontrol_selector(ShopUI::onTicketBtn);
  return nullptr;
}

SEL_MenuHandler ShopUI::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

// -- the tab lists -----------------------------------------------------------------

void ShopUI::refreshItemData() {
  ++m_refreshCount;
  buildLists();
}

void ShopUI::buildLists() {
  // Cleared first so repeated builds do not pile up rows.
  for (auto& list : m_tabLists) list.clear();
  std::vector<TKDBBaseDefault*> rows;
  TKDatabaseDefault::shared()->getShopItemList(rows);
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  CCDictionary* offers = s != nullptr ? s->packageBuyItems : nullptr;
  for (TKDBBaseDefault* row : rows) {
    if (row == nullptr) continue;
    // in_store 0 to 5 names the tab directly; 6 is the offers tab; any other value, such as the -1
    // of decorations sold elsewhere, is left out here.
    if (row->in_store >= 0 && row->in_store <= 5) {
      m_tabLists[row->in_store].push_back(row);
    } else if (row->in_store == 6 && offers != nullptr) {
      // Once for every offer the session holds for this row.
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(offers, element) {
        const char* key = element->getStrKey();
        // A row whose id matches two offer keys appears twice in tab 6; keys go through atoi, so a
        // non-numeric key reads as 0.
        if (key != nullptr && std::atoi(key) == row->id) m_tabLists[6].push_back(row);
      }
    }
  }
  TKPlayer* p = player();
  CCDictionary* stored = p != nullptr ? p->getDecorationOwn() : nullptr;
  CCDictElement* element = nullptr;
  // Stored decorations with at least one copy and no shop tab of their own (in_store -1) go to the
  // front of tab 5, each insert landing before the earlier ones.
  CCDICT_FOREACH(stored, element) {
    const int id = static_cast<int>(element->getIntKey());
    auto* copies = dynamic_cast<CCArray*>(element->getObject());
    if (copies == nullptr || copies->count() < 1) continue;
    TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
    if (row == nullptr || row->in_store != -1) continue;
    m_tabLists[5].insert(m_tabLists[5].begin(), row);
  }
}

int ShopUI::tabHolding(int itemId) const {
  // Id 0 means no target and is never looked up.
  if (itemId == 0) return -1;
  // Tabs are searched in order, so a row listed in two tabs reports the lower one.
  for (int tab = 0; tab < kTabs; ++tab) {
    for (const TKDBBaseDefault* row : m_tabLists[tab]) {
      if (row != nullptr && row->id == itemId) return tab;
    }
  }
  return -1;
}

ShopUI* ShopUI::scrollToItem(int tab, int itemId, bool animated) {
  // An out-of-range tab keeps the current one, but the item and flag are still stored; nothing is
  // redrawn until refreshList runs from onActive or selectTab.
  if (tab >= 0 && tab < kTabs) m_tabIndex = tab;
  m_currentItemId = itemId;
  m_scrollAnimated = animated;
  return this;
}

ShopUI* ShopUI::scrollToSpecial(int tab, int itemId, bool animated) {
  return scrollToItem(tab, itemId, animated);
}

// -- showing ----------------------------------------------------------------------------

void ShopUI::initialize() {
  for (int i = 0; i < kTabs; ++i) {
    CCControlButton* button = m_tabBtns[i];
    if (button == nullptr) continue;
    // Tagging each button with its index lets onTabBtn read the tab straight from the sender.
    button->setTag(i);
    // The tag check keeps repeated initialize calls from stacking icons.
    if (button->getChildByTag(kTabIconTag) == nullptr) {
      CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet(kTabIcons[i]);
      if (icon != nullptr) {
        const CCSize size = button->getContentSize();
        // Centred across, slightly above the middle: a 100-high button puts the icon at y 55.
        icon->setPosition(CCPoint(size.width / 2, size.height * 1.1f / 2));
        button->addChild(icon, 200, kTabIconTag);
      }
    }
  }
  hideTabBadges();
  buildLists();
}

CCPoint ShopUI::restingPoint(const CCSize& window, float scale) {
  // Centres the 1024-point panel: a 1136-wide window at scale 1 gives x 56; a window narrower than
  // the scaled panel clamps to 0.
  return CCPoint(std::max(0.0f, (window.width - 1024.0f * scale) / 2), 0);
}

namespace {
CCPoint restingPointNow() {
  return ShopUI::restingPoint(CCDirector::sharedDirector()->getWinSize(),
                              TKPopup::getPopupScale());
}
}  // namespace

void ShopUI::onActive() {
  m_closed = false;
  // Shown again after a purchase or a bad drop (not slid in by the HUD's
  // button), the panel stands where the slide ends, not at the window's left.
  if (CCNode* panel = getDisplyObject()) panel->setPosition(restingPointNow());
  // The lists follow the catalogue, the offers and the stored decorations
  // as they are now.
  buildLists();
  TKGameSession* s = session();
  TKPlayer* p = player();
  if (s != nullptr && s->useGuide1 != 0) TKTANewManager::shared()->removeArrow();
  // Opening on the offers tab clears the player's new-day flag, as selecting that tab does.
  if (m_tabIndex == 6 && p != nullptr) p->isNewDay = 0;
  if (m_listView != nullptr) setCellOpacity(true);
  if (p != nullptr && p->level >= kTicketLevel && ticketBtn != nullptr) {
    // The ticket stall's button takes the size of the red ticket.
    if (CCSpriteFrame* ticket =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("100028.png")) {
      ticketBtn->setPreferredSize(ticket->getOriginalSize());
    }
    ticketBtn->setVisible(true);
  }
  // Places the parent one below this popup's z order.
  if (getParent() != nullptr) getParent()->setZOrder(getZOrder() - 1);
  updateTabButtons();
  runUnlockReminder();
  refreshList(false);
  // The new-player guide points at the object it teaches: its tab opens
  // and the list scrolls to its blinking cell.
  if (s != nullptr && s->useGuide1 != 0 &&
      TKTAConfig::shared()->getActionState("ShopUI") != "-1") {
    // The guide may switch tabs while setting its blink; comparing with the saved tab decides
    // whether the buttons are redrawn and the list fully reset.
    const int tab = m_tabIndex;
    TKTANewManager::shared()->shopUISetTwink();
    if (m_tabIndex != tab) updateTabButtons();
    refreshList(m_tabIndex != tab);
  }
  updateTabBadges();
}

void ShopUI::updateTabButtons() {
  for (int i = 0; i < kTabs; ++i) {
    CCControlButton* button = m_tabBtns[i];
    if (button == nullptr) continue;
    const char* frame = i == m_tabIndex ? "shopTabBtn_selected.png" : "shopTabBtn_normal.png";
    if (CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite(frame)) {
      button->setBackgroundSpriteForState(background, CCControlStateNormal);
    }
  }
}

void ShopUI::runUnlockReminder() {
  // A target already set, for example by scrollToItem, takes precedence over the reminder.
  if (m_currentItemId != 0) return;
  TKGameSession* s = session();
  CCArray* unlocked = s != nullptr ? s->getUnlockItemsInshop() : nullptr;
  TKDBBaseDefault* first = nullptr;
  for (unsigned int i = 0; unlocked != nullptr && i < unlocked->count(); ++i) {
    auto* row = dynamic_cast<TKDBBaseDefault*>(unlocked->objectAtIndex(i));
    if (row == nullptr) continue;
    // The repair item belongs to tab 5 whatever its in_store; only the first match in the
    // session's order is used.
    if (row->in_store == m_tabIndex || (row->id == kRepairItem && m_tabIndex == 5)) {
      first = row;
      break;
    }
  }
  if (first == nullptr) return;
  std::string list = TKStaticData::shared()->getString(kReminderKey);
  // kReminderKey holds a comma-joined list of ids already pointed at, so each item is pointed at
  // once.
  const bool reminded = listHolds(list, first->id);
  if (!reminded) m_currentItemId = first->id;
  // The repair item blinks and is targeted without being added to the list, so it is pointed at
  // again on later openings.
  if (m_currentItemId == kRepairItem) {
    m_itemTwink = true;
    m_currentItemId = kRepairItem;
    return;
  }
  if (!reminded) {
    // On first use the stored list starts with a comma, which listHolds still reads correctly.
    list += "," + std::to_string(first->id);
    TKStaticData::shared()->setString(kReminderKey, list);
  }
}

void ShopUI::refreshList(bool reset) {
  const std::vector<TKDBBaseDefault*>& rows = m_tabLists[m_tabIndex];
  // The table view is built on the first refresh and retained for later showings; a new view
  // always takes the full reset.
  if (m_listView == nullptr) {
    m_listView = TKTableViewExt<ShopItem>::create();
    if (m_listView == nullptr) return;
    m_listView->retain();
    m_listView->setPosition(CCPoint(0, 0));
    if (itemLayer != nullptr) itemLayer->addChild(m_listView);
    reset = true;
  }
  TKTableView* table = m_listView->getTableView();
  const int count = static_cast<int>(rows.size());
  // A full rebuild happens when asked, when there is no table yet, or when the row count changed;
  // otherwise the cells only reread their rows.
  if (reset || table == nullptr ||
      static_cast<int>(m_listView->numberOfCellsInTableView(table)) != count) {
    m_listView->setProperty(count, kCCScrollViewDirectionHorizontal, kViewWidth, kViewHeight,
                            kCellWidth, kCellHeight);
  } else {
    table->refreshCurrentData();
  }
  // Scrolls to the target's index; index 0 needs no scroll. After one scroll the flag turns true,
  // so only the first scroll can be instant.
  for (int i = 0; i < count; ++i) {
    if (rows[i]->id != m_currentItemId || m_currentItemId == 0) continue;
    if (i != 0) {
      m_listView->scrollToTargetPositon(i, m_scrollAnimated, 1.0f);
      m_scrollAnimated = true;
    }
    break;
  }
}

void ShopUI::hideTabBadges() {
  for (int i = 0; i < kTabs; ++i) {
    if (m_tabTips[i] != nullptr) m_tabTips[i]->setVisible(false);
    if (m_tipNums[i] != nullptr) m_tipNums[i]->setVisible(false);
  }
}

void ShopUI::updateTabBadges() {
  // Counts come only from the session's unlocked array, which close empties, so the badges show
  // items unlocked since the last close.
  int counts[kTabs] = {};
  TKGameSession* s = session();
  CCArray* unlocked = s != nullptr ? s->getUnlockItemsInshop() : nullptr;
  for (unsigned int i = 0; unlocked != nullptr && i < unlocked->count(); ++i) {
    auto* row = dynamic_cast<TKDBBaseDefault*>(unlocked->objectAtIndex(i));
    if (row == nullptr) continue;
    // The repair item is counted under tab 5, as the reminder treats it.
    const int tab = row->id == kRepairItem ? 5 : row->in_store;
    if (tab >= 0 && tab <= 5) ++counts[tab];
  }
  // Tab 6 never gets a count badge here; badges already shown stay visible, since only
  // hideTabBadges hides them.
  for (int i = 0; i <= 5; ++i) {
    if (counts[i] <= 0) continue;
    if (m_tabTips[i] != nullptr) m_tabTips[i]->setVisible(true);
    if (m_tipNums[i] != nullptr) {
      m_tipNums[i]->setVisible(true);
      m_tipNums[i]->setString(std::to_string(counts[i]).c_str());
    }
  }
  updateSaleBadge();
}

void ShopUI::updateSaleBadge() {
  TKGameSession* s = session();
  const bool sale = s != nullptr && s->hasSaleItem();
  // The badge is created once, its image chosen by the sale state at that moment; later calls only
  // change its visibility.
  if (m_saleBadge == nullptr) {
    CCNode* root = getDisplyObject();
    if (root == nullptr) return;
    m_saleBadge = TKTextureController::shared()->createSpriteTryFromSheet(sale ? "saleOffImg.png" : "hotShopItem.png");
    if (m_saleBadge == nullptr) return;
    m_saleBadge->retain();
    m_saleBadge->setPosition(CCPoint(895, 35));
    root->addChild(m_saleBadge, 10);
  }
  const bool lastTabMarked = m_tabTips[6] != nullptr && m_tabTips[6]->isVisible();
  // Hidden while tab 6's own badge shows, and whenever there is no sale.
  m_saleBadge->setVisible(!lastTabMarked && sale);
}

// -- tabs ----------------------------------------------------------------------------------

void ShopUI::onTabBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCNode*>(sender);
  if (button == nullptr) return;
  // Stopping first lets rapid taps restart the bounce: 1.2, 1.0, 1.1, 1.0 over 0.3 seconds.
  button->stopAllActions();
  button->runAction(CCSequence::create(CCScaleTo::create(0.1f, 1.2f), CCScaleTo::create(0.1f, 1.0f),
                                       CCScaleTo::create(0.05f, 1.1f),
                                       CCScaleTo::create(0.05f, 1.0f), nullptr));
  selectTab(button->getTag());
}

void ShopUI::selectTab(int tab) {
  if (tab < 0 || tab >= kTabs) return;
  // The new-day flag is cleared even when the offers tab is already selected.
  if (tab == 6) {
    if (TKPlayer* p = player()) p->isNewDay = 0;
  }
  if (tab == m_tabIndex) return;
  // A new tab drops the old target so the reminder can choose one for this tab.
  m_currentItemId = 0;
  m_tabIndex = tab;
  updateTabButtons();
  runUnlockReminder();
  refreshList(true);
  // The sale badge is rechecked when this tab shows its badge and number.
  if (m_tabTips[tab] != nullptr && m_tabTips[tab]->isVisible() && m_tipNums[tab] != nullptr &&
      m_tipNums[tab]->isVisible()) {
    updateSaleBadge();
  }
  // Back on the tab of the object the guide teaches, the guide points at it
  // again.
  TKGameSession* s = session();
  if (s != nullptr && s->useGuide1 != 0) {
    std::vector<std::string> parts;
    // The guide's action state is read as "itemId,tab": the tab whose list holds the item wins,
    // and the second number is used only when no list holds it.
    CommUtil::splitStr(TKTAConfig::shared()->getActionState("ShopUI"), ",", parts);
    const int holding = parts.size() == 2 ? tabHolding(std::atoi(parts[0].c_str())) : -1;
    if (parts.size() == 2 &&
        (holding == tab || (holding < 0 && std::atoi(parts[1].c_str()) == tab))) {
      TKTANewManager::shared()->shopUISetTwink();
      refreshList(false);
    }
  }
}

void ShopUI::onTicketBtn(CCObject*, unsigned int) {
  TKPopupManager::shared()->showPopup(TKTicketLayer::shared(), true, nullptr, nullptr, true);
}

void ShopUI::onShopBtn(CCObject*, unsigned int) { hide(); }

// -- closing --------------------------------------------------------------------------------

void ShopUI::hide() {
  // Set at once so isClosed reports true during the slide.
  m_closed = true;
  CCNode* container = UIUtil::getContainerByTag(kPopupContainer);
  CCNode* node = container != nullptr ? container->getChildByTag(kPopupTag) : nullptr;
  // Without the panel in its container there is nothing to slide, so the shop closes at once.
  if (node == nullptr) {
    close();
    return;
  }
  node->stopAllActions();
  // Slides to y 100 minus half the node's height: a 280-high node ends at y -40.
  const float y = 100 - node->getContentSize().height / 2;
  node->runAction(CCSequence::create(
      CCMoveTo::create(0.3f, CCPoint(node->getPositionX(), y)),
      CCCallFunc::create(this, callfunc_selector(ShopUI::slideDone)), nullptr));
}

void ShopUI::slideDone() {
  CCNode* container = UIUtil::getContainerByTag(kPopupContainer);
  if (CCNode* node = container != nullptr ? container->getChildByTag(kPopupTag) : nullptr) {
    // Back at its resting point so the next showing starts there.
    node->setPosition(restingPointNow());
    node->stopAllActions();
  }
  close();
}

void ShopUI::close() {
  TKGameSession* s = session();
  if (s != nullptr) {
    // Emptying the unlocked array ends this round's badges and reminder candidates.
    if (CCArray* gifts = s->getsendGiftArr()) gifts->removeAllObjects();
    if (CCArray* unlocked = s->getUnlockItemsInshop()) unlocked->removeAllObjects();
  }
  m_closed = true;
  GameUIFactory::close();
  TKTAManager::shared()->removeAni();
}

void ShopUI::onClose() {
  TKGlobalData::shared()->isTouchInShop = false;
  hideTabBadges();
  m_currentItemId = 0;
}

void ShopUI::onReloadCCB() {
  // The old list view and badge belong to the old layout; nulling them makes refreshList and
  // updateSaleBadge rebuild on the new one.
  if (itemLayer != nullptr) itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_listView);
  if (m_saleBadge != nullptr) m_saleBadge->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE_NULL(m_saleBadge);
  GameUIFactory::onReloadCCB();
}

// -- screen and touches --------------------------------------------------------------------------

void ShopUI::onEnter() {
  GameUIFactory::onEnter();
  // The shop tells its touches from the farm's while it is on the screen.
  setTouchEnabled(true);
  m_isShopShow = true;
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MShopOpened", this);
}

void ShopUI::onExit() {
  // Only the first tab's badge is hidden on exit; the others stay until onClose.
  if (m_tabTips[0] != nullptr) m_tabTips[0]->setVisible(false);
  if (m_tipNums[0] != nullptr) m_tipNums[0]->setVisible(false);
  m_isShopShow = false;
  setTouchEnabled(false);
  GameUIFactory::onExit();
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MShopClosed", this);
}

void ShopUI::registerWithTouchDispatcher() {
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  // Priority 3 with swallowing: a touch this claims does not reach lower-priority delegates.
  dispatcher->addTargetedDelegate(this, kTouchPriority, true);
}

bool ShopUI::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (!m_isShopShow) return false;
  TKGlobalData* global = TKGlobalData::shared();
  // While a purchase is in progress, touches pass through and are not counted as in the shop.
  if (global->isBuyingFromShop) {
    global->isTouchInShop = false;
    return false;
  }
  // The layout root covers the screen: only what stands on it counts.
  global->isTouchInShop = nodeHolds(getDisplyObject(), touch, false);
  if (global->isTouchInShop) return false;  // the list and its cells take it
  // A touch on the background alone is claimed and swallowed, so it does not reach the farm.
  return shopBg != nullptr && nodeHolds(shopBg, touch);
}

}  // namespace TillKeep

#pragma once
// The shop: every object the player can buy, in seven tabs, as a horizontal
// strip of cells (ShopItem). The player takes an object by lifting its cell
// upward; the cell closes the shop and hands the object to the farm stage.
// The shop points once per level at the first newly unlocked object of a
// tab, marks per tab how many objects the last level unlocked, and shows a
// sale or hot badge.

#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class ShopItem;
class TKDBBaseDefault;
template <class T>
class TKTableViewExt;

class ShopUI : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2402;
  static constexpr int kTabs = 7;
  static constexpr int kViewWidth = 986;
  static constexpr int kViewHeight = 280;
  static constexpr int kCellWidth = 223;
  static constexpr int kCellHeight = 280;
  /// The object that the shop points at every time its tab opens.
  static constexpr int kRepairItem = 230093;

  static ShopUI* shared();
  static bool hasShared() { return s_shop != nullptr; }

  ShopUI();
  ~ShopUI() override;

  // -- properties
  virtual int getcurrentItemId() { return m_currentItemId; }
  virtual void setcurrentItemId(int id) { m_currentItemId = id; }
  /// Whether the shop is on screen.
  static bool getIsShopShow();
  static void setIsShopShow(bool showing);
  virtual int getlastSpecialTree() { return m_lastSpecialTree; }
  virtual void setlastSpecialTree(int id) { m_lastSpecialTree = id; }
  virtual int getlastSpecialForest() { return m_lastSpecialForest; }
  virtual void setlastSpecialForest(int id) { m_lastSpecialForest = id; }
  virtual int getTabIndex() { return m_tabIndex; }
  /// The tab whose list holds `itemId` (after the lists were built), or -1.
  int tabHolding(int itemId) const;
  /// The tab the shop shows when it opens next.
  static void setTabIndex(int tab);
  virtual bool getItemTwink() { return m_itemTwink; }
  virtual void setItemTwink(bool twink) { m_itemTwink = twink; }
  /// True from the moment a close starts until the shop is active again.
  virtual bool isClosed() { return m_closed; }
  /// Whether the next scroll to the target item is animated.
  bool getScrollAnimated() const { return m_scrollAnimated; }
  /// Where the panel rests in its container: at the window's bottom,
  /// centred across a window wider than the 1024 points drawn at `scale`.
  static engine2d::CCPoint restingPoint(const engine2d::CCSize& window, float scale);

  /// Rebuilds the seven tab lists from the catalogue's shop item list, the
  /// session's package offers and the player's stored decorations.
  void refreshItemData();
  /// How many times the tab lists were rebuilt.
  int getRefreshCount() const { return m_refreshCount; }
  /// Stores the tab, the item to scroll to and the animation flag for the
  /// next showing; returns the shop.
  virtual ShopUI* scrollToItem(int tab, int itemId, bool animated);
  virtual ShopUI* scrollToSpecial(int tab, int itemId, bool animated);
  /// Starts the closing slide.
  void hide();
  /// The list of the selected tab (the cells read their rows from it).
  const std::vector<TKDBBaseDefault*>& getCurListEx() const { return m_tabLists[m_tabIndex]; }
  const std::vector<TKDBBaseDefault*>& getTabList(int tab) const { return m_tabLists[tab]; }
  /// The list view (null before the first showing).
  TKTableViewExt<ShopItem>* getListView() const { return m_listView; }
  /// The ticket stall's button (shown from level 14).
  engine2d::extension::CCControlButton* getTicketBtn() const { return ticketBtn; }
  engine2d::extension::CCScale9Sprite* getShopBg() const { return shopBg; }
  /// The tab buttons, badges and badge numbers by tab (null when unbound).
  engine2d::extension::CCControlButton* getTabButton(int tab) const { return m_tabBtns[tab]; }
  engine2d::CCSprite* getTabBadge(int tab) const { return m_tabTips[tab]; }
  engine2d::CCLabelTTF* getTabBadgeNumber(int tab) const { return m_tipNums[tab]; }
  engine2d::CCSprite* getSaleBadge() const { return m_saleBadge; }
  /// Selects a tab as the tab button does (no bounce).
  void selectTab(int tab);

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  void close() override;
  void onClose() override;
  void onReloadCCB() override;
  void purgePopup() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;

  void onShopBtn(engine2d::CCObject* sender, unsigned int event);
  void onTabBtn(engine2d::CCObject* sender, unsigned int event);
  void onTicketBtn(engine2d::CCObject* sender, unsigned int event);

 private:
  static ShopUI* s_shop;

  void buildLists();
  void updateTabButtons();
  void runUnlockReminder();
  void refreshList(bool reset);
  void updateTabBadges();
  void hideTabBadges();
  void updateSaleBadge();
  void slideDone();

  std::vector<TKDBBaseDefault*> m_tabLists[kTabs];
  int m_currentItemId = 0;
  int m_lastSpecialTree = 0;
  int m_lastSpecialForest = 0;
  int m_tabIndex = 0;
  bool m_itemTwink = false;
  bool m_closed = true;
  bool m_scrollAnimated = false;
  bool m_isShopShow = false;
  int m_refreshCount = 0;

  TKTableViewExt<ShopItem>* m_listView = nullptr;  // retained
  engine2d::CCSprite* m_saleBadge = nullptr;        // retained
  engine2d::extension::CCControlButton* m_tabBtns[kTabs] = {};
  engine2d::CCSprite* m_tabTips[kTabs] = {};
  engine2d::CCLabelTTF* m_tipNums[kTabs] = {};
  engine2d::CCLayer* itemLayer = nullptr;
  engine2d::extension::CCScale9Sprite* shopBg = nullptr;
  engine2d::extension::CCControlButton* ticketBtn = nullptr;
};

}  // namespace TillKeep

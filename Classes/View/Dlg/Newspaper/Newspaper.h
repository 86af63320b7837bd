#pragma once
// The newspaper: the sale offers of other players' market stalls as a
// two-page spread the player leafs through with a three-dimensional page
// turn. Every page has two halves of two slots each (four entries a page).
// While the daily deal can be bought (it runs and has purchases left
// today) page 1 shows it (entry 0) and entries 1 to 3; otherwise page 1
// carries the front page on its left half and the promotion and advert
// entries on its right half. The last page's right half holds the paid
// refresh panel in its second slot. The dialog handles every touch on the
// spread itself: a horizontal drag turns the page (a copy of the half, a
// leaf, turned by moving its camera on a sphere, as the orbit-camera action
// does), a tap runs the tapped slot's entry.
//
// Opened by the news stand and the login queue: setNewsPaperList(), the
// show, refreshNews(). The game controller stores the mailbox data here
// (coinTime, callTime, itemCnt: the deal's purchases left).

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKConfirmButton;
class TKNewspaperItem;
class TKGotoFacebookItem;
class TKNewsAdvertiseItem;
class TKDailyDealItem;
class NewspaperEntry;

class Newspaper : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2406;
  static constexpr int kCoinPrice = 200;
  static constexpr int kCashPrice = 1;
  static constexpr int kCoinRefreshSeconds = 86399;
  static constexpr int kNewsSeconds = 300;

  static Newspaper* shared();
  static Newspaper* create();
  Newspaper();
  ~Newspaper() override;

  bool init() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  /// The refresh panel's countdown (once a second while on the last page).
  void onGameTick() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual TKIsoEntity* getbuilding();
  virtual void setbuilding(TKIsoEntity* building);

  // -- the list -------------------------------------------------------------
  /// A non-empty "trade" dictionary from the mailbox data: the next list.
  void setNextNewsPaperList(engine2d::CCDictionary* list);
  engine2d::CCDictionary* getNextNewsPaperList();
  /// Makes the pending list the one shown.
  void setNewsPaperList();
  /// Page count, deal and refresh price again; the spread for the current page.
  void refreshNews();
  /// Lays out the left or right half of `page` (the spread or a leaf).
  void initTradeDataLeft(engine2d::CCNode* page);
  void initTradeDataRight(engine2d::CCNode* page);
  /// The deal's one-second countdown.
  void SpecialNewsFuc(float dt);

  // -- callbacks --------------------------------------------------------------
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int event);
  void onRefreshButtonClick(engine2d::CCObject* sender, unsigned int event);
  void onFrontPageBtn(engine2d::CCObject* sender, unsigned int event);
  void _onConfirmCashLayer();
  void onRefreshSuccessCallback(engine2d::CCObject* result);

  // -- the page turn ------------------------------------------------------------
  void dragPage(float t, float startAngle, float deltaAngle);
  void sphericalRadius(float* radius, float* zenith, float* azimuth);
  void dragPageEnd(float t);
  void changePage(float dx);
  void continueChangePageRight();
  void continueChangePageLeft();
  void changePageCallBack();

  /// True while the popup container holds the dialog.
  bool isShown();

  // Written by the game controller from the mailbox data.
  int coinTime = 0;  // last coin refresh, server seconds
  int callTime = 0;  // last mailbox call, server seconds
  int itemCnt = 0;   // the deal's purchases left

  int getCurrentPage() const { return m_currentPage; }
  void setCurrentPage(int page) { m_currentPage = page; }
  int getPageCount() const { return m_pageCount; }
  bool isDealOn() const { return m_dealOn; }
  int getDealSecondsLeft() const { return m_dealSecondsLeft; }
  bool isRefreshOffered() const { return m_refreshOffered; }
  bool isCoinRefresh() const { return m_coinRefresh; }
  /// Page 1 shows the front page unless the deal runs with purchases left
  /// today, when the deal and three offers take its place.
  bool frontPageShown() const { return !(m_dealOn && itemCnt > 0); }
  bool isLocked() const { return m_locked; }
  bool isTurning() const { return m_turning; }
  bool isForward() const { return m_forward; }
  bool isFirstStepPending() const { return m_firstStep; }
  bool isSoundArmed() const { return m_soundArmed; }
  bool isTurnCommitted() const { return m_turnCommitted; }
  engine2d::CCDictionary* getCurrentList() const { return m_currentList; }

  /// Layout members by name ("mainPage", "newspaperCell3_2", "costCountTTF", ...).
  engine2d::CCNode* member(const std::string& name) const;
  /// Slot k (1..4) of the spread or, `leaf`, of the turning leaves.
  engine2d::CCLayer* cell(int k, bool leaf = false) const;
  TKNewspaperItem* saleEntry(int k, bool leaf = false) const;
  TKDailyDealItem* dealEntry(bool leaf = false) const;
  TKGotoFacebookItem* promotionEntry(bool leaf = false) const;
  TKNewsAdvertiseItem* advertEntry(bool leaf = false) const;
  /// The entry a tap on spread slot k (1..4) runs.
  NewspaperEntry* activeEntry(int k) const;

 private:
  int entryCount() const;
  engine2d::CCDictionary* entryAt(int index) const;
  /// Page count and deal from the current list.
  void readList();
  void showPrices();
  /// Slot k shows entry `index` as a sale entry; a slot whose entry is no
  /// sale (a placeholder, goods the catalogue does not know) shows none.
  void fill(int k, bool leaf, int index);
  void setRefreshPanel(bool shown);
  void hideLeaves();
  /// Runs an orbit of `seconds` on `leaf` from `zenith` by `delta`, then `next`.
  void orbit(engine2d::CCNode* leaf, float seconds, float zenith, float delta,
             engine2d::SEL_CallFunc next);
  void enableClose(bool enabled);
  void stopDealTick();

  TKIsoEntity* m_building = nullptr;  // not retained
  engine2d::CCDictionary* m_currentList = nullptr;
  engine2d::CCDictionary* m_pendingList = nullptr;
  int m_currentPage = 1;
  int m_pageCount = 1;
  bool m_dealOn = false;
  int m_dealSecondsLeft = 0;
  bool m_refreshOffered = false;
  bool m_coinRefresh = true;
  bool m_promotionOn = true;
  bool m_advertOn = true;
  bool m_dealTicking = false;

  // The page turn.
  engine2d::CCPoint m_touchStart;
  bool m_turnCommitted = false;
  bool m_forward = false;
  bool m_turning = false;
  bool m_locked = false;
  bool m_firstStep = true;
  bool m_soundArmed = true;
  engine2d::CCNode* m_draggedLeaf = nullptr;
  float m_radius = 1, m_deltaRadius = 0, m_angleZ = 0, m_deltaAngleZ = 0, m_angleX = 0,
        m_deltaAngleX = 0, m_radZ = 0, m_radDeltaZ = 0, m_radX = 0, m_radDeltaX = 0;

  // Layout members (retained while bound).
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::CCNode* m_mainPage = nullptr;
  engine2d::CCNode* m_assistLeft = nullptr;
  engine2d::CCNode* m_assistRight = nullptr;
  engine2d::CCLayer* m_cells[8] = {};  // cell 1..4, then cell 1_2..4_2
  engine2d::CCLabelTTF* m_mainNumL = nullptr;
  engine2d::CCLabelTTF* m_mainNumR = nullptr;
  engine2d::CCLabelTTF* m_assistNumL = nullptr;
  engine2d::CCLabelTTF* m_assistNumR = nullptr;
  TKConfirmButton* m_refreshBtn = nullptr;
  engine2d::CCNode* m_coinCostSpr = nullptr;
  engine2d::CCNode* m_cashCostSpr = nullptr;
  engine2d::CCSprite* m_coinSpr = nullptr;
  engine2d::CCSprite* m_cashSpr = nullptr;
  engine2d::CCLabelTTF* m_costCount = nullptr;
  engine2d::CCLabelTTF* m_newsTimeInfo = nullptr;
  engine2d::CCLabelTTF* m_refreshNews = nullptr;
  engine2d::CCLayer* m_frontPage = nullptr;
  engine2d::CCLabelTTF* m_frontPageTitle = nullptr;
  engine2d::CCSprite* m_frontPageBg = nullptr;
  engine2d::extension::CCControlButton* m_frontPageBtn = nullptr;
  engine2d::CCLabelTTF* m_weixin = nullptr;
  engine2d::CCLabelTTF* m_qq = nullptr;

  // Entry views (retained): index 0 the spread's, 1 the leaf's.
  TKNewspaperItem* m_sale[8] = {};
  TKDailyDealItem* m_deal[2] = {};
  TKGotoFacebookItem* m_promotion[2] = {};
  TKNewsAdvertiseItem* m_advert[2] = {};

  static Newspaper* sm_pNewspaper;
};

}  // namespace TillKeep

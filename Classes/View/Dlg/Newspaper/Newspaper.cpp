/*
 * Runs the mailbox newspaper dialog through a retained shared instance: a spread of four cells
 * plus two leaves, m_assistLeft and m_assistRight, that turn in 3D under camera orbits. A list
 * arrives as pending through setNextNewsPaperList and becomes current in setNewsPaperList.
 * refreshNews then derives the page count and the deal countdown before initTradeDataLeft and
 * initTradeDataRight fill the spread or a leaf for m_currentPage. Page 1 may carry front page,
 * promotion, advert or deal pictures, and the last page carries the paid refresh panel. Drags turn
 * pages and lock input until changePageCallBack; taps click the entry under a cell.
 */
#include "View/Dlg/Newspaper/Newspaper.h"

#include <cmath>
#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKGuardController.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Newspaper/NewspaperEntry.h"
#include "View/Dlg/Newspaper/TKGotoFacebookItem.h"
#include "View/Dlg/Newspaper/TKNewsAdvertiseItem.h"
#include "View/Dlg/Newspaper/TKNewspaperItem.h"
#include "View/Dlg/Newspaper/TKDailyDealItem.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Holds the reference taken in shared() until purgePopup releases it.
Newspaper* Newspaper::sm_pNewspaper = nullptr;

namespace {

// Tag of the container in which isShown looks for kPopupTag.
const int kPopupContainer = 2400;
// Player level below which the front page button only shows the level-open dialog.
const int kFrontPageLevel = 6;
// Key under which this dialog joins and leaves the game tick queue.
const char* const kTickName = "Newspaper";
const float kDegToRad = 0.017453292f;
const float kRadToDeg = 57.29578f;
// Scale of a pressed cell; ccTouchMoved and ccTouchEnded restore 1.
const float kPressedScale = 0.9f;
// Movement under 20 points in both x and y is not treated as a drag.
const float kSlop = 20.0f;
// Turn progress is t = (drag - 50) / 150. Past t = 0.7, a 155-point drag, the page turns by itself
// instead of following the finger.
const float kAutoTurnAt = 0.7f;
// Idle leaves sit at -150, below the spread at -100; a turning leaf is raised to -50, above it.
const int kLeafIdleZ = -150;
const int kLeafTurnZ = -50;
const int kSpreadZ = -100;
// The front page's two contact lines on the channels outside the stores.
const char* const kWeixinLine = "关注微信公众号“田园物语”，领取每周礼包";
const char* const kQqLine = "客服QQ：800 860 123";

// The first four are the spread's cells 1 to 4 and the last four the same cells on the leaves;
// cell(), saleEntry() and the m_sale creation all index in this order.
const char* const kCellNames[8] = {"newspaperCell1",   "newspaperCell2",   "newspaperCell3",
                                   "newspaperCell4",   "newspaperCell1_2", "newspaperCell2_2",
                                   "newspaperCell3_2", "newspaperCell4_2"};

// Falls back to the key itself when no text exists, so a missing text shows its key instead of a
// null string.
std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  return text != nullptr ? text : key;
}

// Null-tolerant helpers, so layout code can address members and slot children that were never
// bound.
void shown(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void childShown(CCNode* slot, int tag, bool visible) {
  if (slot != nullptr) shown(slot->getChildByTag(tag), visible);
}

// False for a missing slot or child as well as a hidden one.
bool childVisible(CCNode* slot, int tag) {
  CCNode* child = slot != nullptr ? slot->getChildByTag(tag) : nullptr;
  return child != nullptr && child->isVisible();
}

// A leaf turns about its camera's pivot, the node's anchor point: the middle
// of the spread (the spine), not the leaf's corner, where a turned leaf
// would swing off the dialog. The leaf stays where it was laid out.
void pivotOnSpine(CCNode* leaf) {
  if (leaf == nullptr) return;
  const CCPoint was = leaf->getAnchorPoint();
  // An already centred leaf is left alone, so calling this on every initialize moves nothing
  // twice.
  if (was.equals(CCPoint(0.5f, 0.5f))) return;
  leaf->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // When the position is measured at the anchor, the node shifts by the anchor change times its
  // scaled size. For example, anchor (0, 0), size 400 by 300 and scale 1 move it by (200, 150), so
  // its picture stays where it was.
  if (!leaf->isIgnoreAnchorPointForPosition()) {
    const CCSize size = leaf->getContentSize();
    leaf->setPosition(leaf->getPosition() +
                      CCPoint((0.5f - was.x) * size.width * leaf->getScaleX(),
                              (0.5f - was.y) * size.height * leaf->getScaleY()));
  }
}

// Only nodes with a parent can be reordered; others are left unchanged.
void setZ(CCNode* node, int z) {
  if (node != nullptr && node->getParent() != nullptr) node->getParent()->reorderChild(node, z);
}

// Empty when the dictionary is null, the key is absent or the value is not a CCString.
std::string textAt(CCDictionary* d, const char* key) {
  auto* text = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "";
}

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

// True while the current time is before the mate award's end time.
bool mateAwardRuns() {
  return CommUtil::secondNow() < TKGlobalActivityController::shared()->getMateAwardEndTime();
}

// The mailbox building's opening: the pending list made current, the
// dialog shown and laid out; without a list a floating message. Works
// without a building (the login queue, the reply of a paid refresh).
void openPaper(TKIsoEntity* building) {
  Newspaper* paper = Newspaper::shared();
  CCDictionary* next = paper->getNextNewsPaperList();
  if (next != nullptr && next->count() > 0) {
    paper->setNewsPaperList();
    TKPopupManager::shared()->showPopup(paper, true, nullptr, nullptr, true);
    paper->refreshNews();
  } else {
    TKShowScrollingText::create(raw("noAdvertisement"), CCPoint(0, 0), 3, ccBLACK, 32);
  }
  // Stored in both branches, so onRefreshSuccessCallback can reopen the paper with the same
  // building.
  paper->setbuilding(building);
}

// The purses a reply carries are the server's.
void takePurses(CCDictionary* data) {
  TKPlayer* player = me();
  if (data == nullptr || player == nullptr) return;
  int cash = 0, coins = 0;
  if (data->objectForKey("points") != nullptr) {
    const int points = CommUtil::toInt(textAt(data, "points"));
    // The difference is what updateCashAndCoin takes away. For example, holding 50 with a reply of
    // 30 gives 20, leaving the player at the reply's 30; negative reply values are ignored.
    if (points >= 0) cash = player->points - points;
  }
  if (data->objectForKey("coin") != nullptr) {
    const int coin = CommUtil::toInt(textAt(data, "coin"));
    if (coin >= 0) coins = player->coin - coin;
  }
  // Called only when a purse actually differs.
  if (cash != 0 || coins != 0) player->updateCashAndCoin(cash, coins);
}

}  // namespace

// -- the singleton ---------------------------------------------------------------

Newspaper* Newspaper::shared() {
  // create() returns an autoreleased object, and the retain here makes the singleton own it until
  // purgePopup.
  if (sm_pNewspaper == nullptr) {
    sm_pNewspaper = create();
    CC_SAFE_RETAIN(sm_pNewspaper);
  }
  return sm_pNewspaper;
}

// init always returns true here, so every call returns an autoreleased paper.
Newspaper* Newspaper::create() {
  auto* paper = new Newspaper();
  if (!paper->init()) {
    delete paper;
    return nullptr;
  }
  paper->autorelease();
  return paper;
}

Newspaper::Newspaper() {
  setCCBFileName("newspaper.ccbi");
  setPopupTag(kPopupTag);
  setClassName("Newspaper");
  setAllowCleanOnClose(false);
}

// Leaves the tick queue and stops the deal timer first, so neither calls into a freed object. The
// current list is released only when it is a separate object from the pending one, because one
// reference covers both when they are the same.
Newspaper::~Newspaper() {
  TKGameController::shared()->removeGameTickQueue(kTickName);
  unschedule(schedule_selector(Newspaper::SpecialNewsFuc));
  CCNode* members[] = {m_closeBtn,     m_mainPage,       m_assistLeft,   m_assistRight,
                       m_mainNumL,     m_mainNumR,       m_assistNumL,   m_assistNumR,
                       m_refreshBtn,   m_coinCostSpr,    m_cashCostSpr,  m_coinSpr,
                       m_cashSpr,      m_costCount,      m_newsTimeInfo, m_refreshNews,
                       m_frontPage,    m_frontPageTitle, m_frontPageBg,  m_frontPageBtn,
                       m_weixin,       m_qq};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
  for (CCLayer*& cell : m_cells) CC_SAFE_RELEASE(cell);
  for (TKNewspaperItem*& item : m_sale) CC_SAFE_RELEASE(item);
  for (int i = 0; i < 2; ++i) {
    CC_SAFE_RELEASE(m_deal[i]);
    CC_SAFE_RELEASE(m_promotion[i]);
    CC_SAFE_RELEASE(m_advert[i]);
  }
  if (m_currentList != m_pendingList) CC_SAFE_RELEASE(m_currentList);
  CC_SAFE_RELEASE(m_pendingList);
  if (sm_pNewspaper == this) sm_pNewspaper = nullptr;
}

bool Newspaper::init() { return true; }

// Clears the pointer before the release so the destructor's own check does nothing and the next
// shared() builds anew.
void Newspaper::purgePopup() {
  Newspaper* paper = sm_pNewspaper;
  sm_pNewspaper = nullptr;
  CC_SAFE_RELEASE(paper);
}

TKIsoEntity* Newspaper::getbuilding() { return m_building; }
void Newspaper::setbuilding(TKIsoEntity* building) { m_building = building; }

// -- the layout ---------------------------------------------------------------------

SEL_MenuHandler Newspaper::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// Three button names resolve here; unknown names give null without consulting the base class.
SEL_CCControlHandler Newspaper::onResolveCCBCCControlSelector(CCObject* target,
                                                              const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseButtonClick") return cccontrol_selector(Newspaper::onCloseButtonClick);
  if (n == "onRefreshButtonClick") return cccontrol_selector(Newspaper::onRefreshButtonClick);
  if (n == "onFrontPageBtn") return cccontrol_selector(Newspaper::onFrontPageBtn);
  return nullptr;
}

void Newspaper::onNodeLoaded(CCNode*, CCNodeLoader*) {}

// Cells resolve through kCellNames, so that order fixes m_cells' layout. Each PAPER_BIND returns
// at its first matching name, and unmatched names give false.
bool Newspaper::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                          CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  for (int i = 0; i < 8; ++i) {
    if (n == kCellNames[i]) return bindTypedMember(m_cells[i], node);
  }
#define PAPER_BIND(name, member) \
  if (n == name) return bindTypedMember(member, node);
  PAPER_BIND("closeBtn", m_closeBtn)
  PAPER_BIND("mainPage", m_mainPage)
  PAPER_BIND("assistPageLeft", m_assistLeft)
  PAPER_BIND("assistPageRight", m_assistRight)
  PAPER_BIND("mainPageNumL", m_mainNumL)
  PAPER_BIND("mainPageNumR", m_mainNumR)
  PAPER_BIND("assistPageNumL", m_assistNumL)
  PAPER_BIND("assistPageNumR", m_assistNumR)
  PAPER_BIND("refreshBtn", m_refreshBtn)
  PAPER_BIND("coinCostSpr", m_coinCostSpr)
  PAPER_BIND("cashCostSpr", m_cashCostSpr)
  PAPER_BIND("coinSpr", m_coinSpr)
  PAPER_BIND("cashSpr", m_cashSpr)
  PAPER_BIND("costCountTTF", m_costCount)
  PAPER_BIND("NewsTimeInfo", m_newsTimeInfo)
  PAPER_BIND("RefreshNews", m_refreshNews)
  PAPER_BIND("m_pFrontPage", m_frontPage)
  PAPER_BIND("m_pFrontPageTitle", m_frontPageTitle)
  PAPER_BIND("m_pFrontPageBg", m_frontPageBg)
  PAPER_BIND("m_pFrontPageBtn", m_frontPageBtn)
  PAPER_BIND("m_weixinTTF", m_weixin)
  PAPER_BIND("m_qqTTF", m_qq)
#undef PAPER_BIND
  return false;
}

// Reverse lookup by CCB name; null for unknown names and for members that were never bound.
CCNode* Newspaper::member(const std::string& name) const {
  for (int i = 0; i < 8; ++i) {
    if (name == kCellNames[i]) return m_cells[i];
  }
  const struct {
    const char* name;
    CCNode* node;
  } members[] = {{"closeBtn", m_closeBtn},          {"mainPage", m_mainPage},
                 {"assistPageLeft", m_assistLeft},  {"assistPageRight", m_assistRight},
                 {"mainPageNumL", m_mainNumL},      {"mainPageNumR", m_mainNumR},
                 {"assistPageNumL", m_assistNumL},  {"assistPageNumR", m_assistNumR},
                 {"refreshBtn", m_refreshBtn},      {"coinCostSpr", m_coinCostSpr},
                 {"cashCostSpr", m_cashCostSpr},    {"coinSpr", m_coinSpr},
                 {"cashSpr", m_cashSpr},            {"costCountTTF", m_costCount},
                 {"NewsTimeInfo", m_newsTimeInfo},  {"RefreshNews", m_refreshNews},
                 {"m_pFrontPage", m_frontPage},     {"m_pFrontPageTitle", m_frontPageTitle},
                 {"m_pFrontPageBg", m_frontPageBg}, {"m_pFrontPageBtn", m_frontPageBtn},
                 {"m_weixinTTF", m_weixin},         {"m_qqTTF", m_qq}};
  for (const auto& m : members) {
    if (name == m.name) return m.node;
  }
  return nullptr;
}

// k runs 1 to 4 and leaf picks the second half; for example, cell(3, true) is m_cells[4 + 3 - 1] =
// m_cells[6], bound as newspaperCell3_2.
CCLayer* Newspaper::cell(int k, bool leaf) const {
  if (k < 1 || k > 4) return nullptr;
  return m_cells[(leaf ? 4 : 0) + k - 1];
}

// Same indexing as cell(), so each sale entry belongs to the cell at the same index.
TKNewspaperItem* Newspaper::saleEntry(int k, bool leaf) const {
  if (k < 1 || k > 4) return nullptr;
  return m_sale[(leaf ? 4 : 0) + k - 1];
}

// Index 0 serves the spread and index 1 the leaf.
TKDailyDealItem* Newspaper::dealEntry(bool leaf) const { return m_deal[leaf ? 1 : 0]; }
TKGotoFacebookItem* Newspaper::promotionEntry(bool leaf) const { return m_promotion[leaf ? 1 : 0]; }
TKNewsAdvertiseItem* Newspaper::advertEntry(bool leaf) const { return m_advert[leaf ? 1 : 0]; }

// Picks the entry that a touch on spread slot k acts on. On page 1 the special entry wins when its
// child is visible; otherwise the sale entry does.
NewspaperEntry* Newspaper::activeEntry(int k) const {
  CCLayer* slot = cell(k);
  if (m_currentPage == 1 && slot != nullptr) {
    // The special child that page 1 shows in the slot; a special child the
    // layout hid (the last page's cell 2) gives way to the sale entry shown.
    const bool front = frontPageShown();
    if (k == 2 && front && m_promotionOn && m_promotion[0] != nullptr &&
        childVisible(slot, TKGotoFacebookItem::kSlotTag)) {
      return m_promotion[0];
    }
    // The deal stands in cell 3 only without the front page, matching initTradeDataLeft.
    if (k == 3 && !front && m_deal[0] != nullptr && childVisible(slot, TKDailyDealItem::kSlotTag)) {
      return m_deal[0];
    }
    if (k == 4 && front && m_advertOn && m_advert[0] != nullptr &&
        childVisible(slot, TKNewsAdvertiseItem::kSlotTag)) {
      return m_advert[0];
    }
  }
  return saleEntry(k);
}

// Resets everything for a fresh layout: page 1 with the spread cells shown, the list reread, the
// leaves pivoted on the spine and ordered below the spread, and all entries rebuilt.
void Newspaper::initialize() {
  if (m_refreshBtn != nullptr) {
    m_refreshBtn->setdefaultScale(0.7f);
    m_refreshBtn->setrunToScale(0.8f);
    m_refreshBtn->resetState(0);
  }
  m_currentPage = 1;
  for (int k = 1; k <= 4; ++k) {
    if (CCLayer* slot = cell(k)) {
      slot->setVisible(true);
      slot->setTag(k - 1);
    }
  }
  readList();
  pivotOnSpine(m_assistLeft);
  pivotOnSpine(m_assistRight);
  setZ(m_assistLeft, kLeafIdleZ);
  setZ(m_assistRight, kLeafIdleZ);
  setZ(m_mainPage, kSpreadZ);
  if (m_closeBtn != nullptr) {
    m_closeBtn->setTouchPriority(0);
    m_closeBtn->setEnabled(true);
  }
  // Clears the turn flags so no turn state left from an earlier showing blocks touches.
  m_locked = m_turning = m_turnCommitted = false;
  m_touchStart.x = 0;
  // Each call releases the previous entries and makes new ones from the bound cells; index i
  // matches kCellNames[i].
  for (int i = 0; i < 8; ++i) {
    CC_SAFE_RELEASE(m_sale[i]);
    m_sale[i] = TKNewspaperItem::newNewspaperItem(m_cells[i]);
    CC_SAFE_RETAIN(m_sale[i]);
  }
  for (int leaf = 0; leaf < 2; ++leaf) {
    CC_SAFE_RELEASE(m_deal[leaf]);
    // Made whether or not a deal runs now: a later list may bring one.
    m_deal[leaf] = TKDailyDealItem::newDailyDealItem(cell(3, leaf == 1));
    CC_SAFE_RETAIN(m_deal[leaf]);
    CC_SAFE_RELEASE(m_promotion[leaf]);
    m_promotion[leaf] = TKGotoFacebookItem::newGotoFacebookItem(cell(2, leaf == 1));
    CC_SAFE_RETAIN(m_promotion[leaf]);
    CC_SAFE_RELEASE(m_advert[leaf]);
    m_advert[leaf] = TKNewsAdvertiseItem::newAdvertiseItem(cell(4, leaf == 1));
    CC_SAFE_RETAIN(m_advert[leaf]);
  }
  // Promotion and advert are allowed again each time, but initTradeDataRight shows them only
  // beside the front page.
  m_promotionOn = m_advertOn = true;
  hideLeaves();
  m_firstStep = true;
  showPrices();
  if (m_refreshNews != nullptr) m_refreshNews->setString(raw("RefreshNews").c_str());
  setRefreshPanel(false);
  if (m_frontPageTitle != nullptr) {
    UIUtil::fitlabelForHeight(m_frontPageTitle, raw("advertise_frontPage"));
  }
  // On these channels the contact lines are hidden. With the guard open, the title shows the guard
  // hint and the method returns, skipping the mate award title below.
  if (SNSPlatform::shared()->isGoogleOrIosChannal()) {
    shown(m_weixin, false);
    shown(m_qq, false);
    if (TKGuardController::shared()->getOpenGuard()) {
      if (m_frontPageTitle != nullptr) {
        UIUtil::fitlabelForHeight(m_frontPageTitle, raw("News_Guard_Hint"));
        m_frontPageTitle->setVisible(true);
      }
      return;
    }
  } else {
    if (m_weixin != nullptr) m_weixin->setString(kWeixinLine);
    if (m_qq != nullptr) m_qq->setString(kQqLine);
    shown(m_frontPageTitle, false);
  }
  // Runs after the channel branch, so while the mate award runs its text replaces the front page
  // title on any channel, except in the guard case that returned.
  if (mateAwardRuns() && m_frontPageTitle != nullptr) {
    UIUtil::fitlabelForHeight(m_frontPageTitle, raw("matePage"));
    m_frontPageTitle->setVisible(true);
  }
}

// -- the list -------------------------------------------------------------------------

void Newspaper::setNextNewsPaperList(CCDictionary* list) {
  // A null list does nothing, and the same list again only re-offers the refresh. Each new list
  // takes a reference of its own.
  if (list == nullptr || list == m_pendingList) {
    if (list != nullptr) m_refreshOffered = true;
    return;
  }
  list->retain();
  // The current list is kept by its own reference when it was the pending one.
  if (m_pendingList != nullptr && m_pendingList == m_currentList) m_pendingList->retain();
  // For example, with pending and current both list A on one shared reference, A is retained to 2
  // and released back to 1, so current keeps it while pending becomes the new list.
  CC_SAFE_RELEASE(m_pendingList);
  m_pendingList = list;
  m_refreshOffered = true;
}

CCDictionary* Newspaper::getNextNewsPaperList() { return m_pendingList; }

// Makes the pending list current; afterwards both point to one list holding a single reference.
// For example, pending L at 1 is retained to 2, the old current is released, and L drops back to
// 1.
void Newspaper::setNewsPaperList() {
  if (m_currentList == m_pendingList) return;
  CC_SAFE_RETAIN(m_pendingList);
  CC_SAFE_RELEASE(m_currentList);
  m_currentList = m_pendingList;
  // One reference serves both while they are the same list.
  CC_SAFE_RELEASE(m_pendingList);
}

int Newspaper::entryCount() const {
  return m_currentList != nullptr ? static_cast<int>(m_currentList->count()) : 0;
}

// Entries are keyed by their index as a decimal string ("0", "1", ...); a missing key or a value
// that is not a dictionary gives null.
CCDictionary* Newspaper::entryAt(int index) const {
  if (m_currentList == nullptr || index < 0) return nullptr;
  return dynamic_cast<CCDictionary*>(m_currentList->objectForKey(std::to_string(index)));
}

// Four entries per spread and at least one page: 0 entries give 1 page, 5 give (5 + 3) / 4 = 2, 8
// give 2 and 9 give 3.
void Newspaper::readList() {
  const int c = entryCount();
  m_pageCount = c == 0 ? 1 : (c + 3) / 4;
  m_dealOn = false;
  // A positive endTime on entry 0 turns the deal on and becomes the countdown in seconds, which
  // SpecialNewsFuc lowers by one each second.
  if (c > 0) {
    CCDictionary* first = entryAt(0);
    const int end = CommUtil::toInt(textAt(first, "endTime"));
    if (end > 0) {
      m_dealOn = true;
      m_dealSecondsLeft = end;
    }
  }
}

// The coin pair shows for a coin refresh and the cash pair otherwise, and the price label gets the
// matching constant; onRefreshButtonClick later reads the price back from this label.
void Newspaper::showPrices() {
  shown(m_coinCostSpr, m_coinRefresh);
  shown(m_coinSpr, m_coinRefresh);
  shown(m_cashCostSpr, !m_coinRefresh);
  shown(m_cashSpr, !m_coinRefresh);
  if (m_costCount != nullptr) {
    m_costCount->setString(std::to_string(m_coinRefresh ? kCoinPrice : kCashPrice).c_str());
  }
}

// A coin refresh is offered once more than kCoinRefreshSeconds have passed since coinTime;
// otherwise the refresh costs cash.
void Newspaper::refreshNews() {
  readList();
  m_coinRefresh = CommUtil::secondNow() - coinTime > kCoinRefreshSeconds;
  showPrices();
  initTradeDataLeft(m_mainPage);
  initTradeDataRight(m_mainPage);
}

// Fills slot k from list entry index and shows the slot, but the entry's own child shows only when
// the item reports itself filled.
void Newspaper::fill(int k, bool leaf, int index) {
  TKNewspaperItem* item = saleEntry(k, leaf);
  if (item != nullptr) item->setNewspaperItem(entryAt(index), item);
  CCLayer* slot = cell(k, leaf);
  shown(slot, true);
  childShown(slot, TKNewspaperItem::kSlotTag, item != nullptr && item->isFilled());
}

// Lays out cells 1 and 3 for m_currentPage, on the spread or on a leaf; callers change
// m_currentPage first to lay out a neighbour page. Left numbers are odd: page 2 of 3 reads "- 3/6
// -".
void Newspaper::initTradeDataLeft(CCNode* page) {
  if (page == nullptr) return;
  const bool leaf = page != m_mainPage;
  const int c = entryCount(), p = m_currentPage, n = m_pageCount;
  if (c == 0) {
    shown(cell(1), false);
    shown(cell(3), false);
    return;
  }
  if (CCLabelTTF* number = leaf ? m_assistNumL : m_mainNumL) {
    number->setString(
        ("- " + std::to_string(2 * p - 1) + "/" + std::to_string(2 * n) + " -").c_str());
  }
  CCLayer* cell1 = cell(1, leaf);
  CCLayer* cell3 = cell(3, leaf);
  // On page 1 of the spread, the front page picture replaces both left cells. An open guard takes
  // precedence over the mate award, which takes precedence over the plain picture.
  if (!leaf && p == 1 && frontPageShown()) {
    shown(cell1, false);
    shown(cell3, false);
    shown(m_frontPage, true);
    const char* picture = TKGuardController::shared()->getOpenGuard() ? "guard_pages.png"
                          : mateAwardRuns()                           ? "mateAct_page.png"
                                                                      : "newsFrontPage.png";
    if (m_frontPageBg != nullptr) {
      if (CCSpriteFrame* frame =
              TKTextureController::shared()->createSpriteFrameTryFromSheet(picture)) {
        m_frontPageBg->setDisplayFrame(frame);
      }
    }
    return;
  }
  // Page 1 otherwise: cell 3 holds the deal when no front page shows, else entry 0; cell 1 holds
  // entry 1 when the list has two entries.
  if (p == 1) {
    if (!leaf) shown(m_frontPage, false);
    shown(cell3, true);
    TKDailyDealItem* deal = dealEntry(leaf);
    if (!frontPageShown() && deal != nullptr) {
      deal->setDailyDeal(entryAt(0));
      deal->updateTime(m_dealSecondsLeft);
      childShown(cell3, TKDailyDealItem::kSlotTag, true);
      childShown(cell3, TKNewspaperItem::kSlotTag, false);
      // Only the spread starts the one-second countdown, and only once, so repeated layouts do not
      // stack timers.
      if (!leaf && !m_dealTicking) {
        m_dealTicking = true;
        schedule(schedule_selector(Newspaper::SpecialNewsFuc), 1.0f);
      }
    } else {
      childShown(cell3, TKDailyDealItem::kSlotTag, false);
      fill(3, leaf, 0);
    }
    if (c < 2) {
      shown(cell1, false);
    } else {
      fill(1, leaf, 1);
    }
    return;
  }
  // Later pages put entry 4p-4 in cell 1 and 4p-3 in cell 3; for example, page 2 of a 5-entry list
  // fills cell 1 with entry 4 and hides cell 3.
  if (!leaf) shown(m_frontPage, false);
  if (4 * p - 4 < c) {
    fill(1, leaf, 4 * p - 4);
  } else {
    shown(cell1, false);
  }
  if (4 * p - 3 < c) {
    childShown(cell3, TKDailyDealItem::kSlotTag, false);
    fill(3, leaf, 4 * p - 3);
  } else {
    shown(cell3, false);
  }
}

// Shows or hides the whole refresh panel at once; initTradeDataRight then narrows it to what the
// offer allows.
void Newspaper::setRefreshPanel(bool visible) {
  CCNode* panel[] = {m_refreshBtn, m_coinCostSpr, m_cashCostSpr,  m_coinSpr,
                     m_cashSpr,    m_costCount,   m_newsTimeInfo, m_refreshNews};
  for (CCNode* node : panel) shown(node, visible);
}

// Right-hand counterpart for cells 2 and 4, with even page numbers such as "- 4/6 -" for page 2 of
// 3.
void Newspaper::initTradeDataRight(CCNode* page) {
  if (page == nullptr) return;
  const bool leaf = page != m_mainPage;
  const int c = entryCount(), p = m_currentPage, n = m_pageCount;
  if (c == 0) {
    shown(cell(2), false);
    shown(cell(4), false);
    return;
  }
  if (CCLabelTTF* number = leaf ? m_assistNumR : m_mainNumR) {
    number->setString(
        ("- " + std::to_string(2 * p) + "/" + std::to_string(2 * n) + " -").c_str());
  }
  CCLayer* cell2 = cell(2, leaf);
  CCLayer* cell4 = cell(4, leaf);
  TKGameController* game = TKGameController::shared();
  // The last page drops cell 4 and the special pictures. On the spread it shows the refresh panel,
  // limited by m_refreshOffered and by coin versus cash, and joins the game tick so onGameTick
  // keeps the countdown current; the direct call fills it without waiting a tick.
  if (p == n) {
    childShown(cell2, TKGotoFacebookItem::kSlotTag, false);
    childShown(cell4, TKNewsAdvertiseItem::kSlotTag, false);
    shown(cell4, false);
    // The refresh panel belongs to the spread.
    if (!leaf) {
      setRefreshPanel(true);
      if (m_refreshBtn != nullptr) {
        m_refreshBtn->setEnabled(m_refreshOffered);
        m_refreshBtn->setVisible(m_refreshOffered);
      }
      shown(m_costCount, m_refreshOffered);
      shown(m_coinCostSpr, m_refreshOffered && m_coinRefresh);
      shown(m_coinSpr, m_refreshOffered && m_coinRefresh);
      shown(m_cashCostSpr, m_refreshOffered && !m_coinRefresh);
      shown(m_cashSpr, m_refreshOffered && !m_coinRefresh);
      game->addGameTickQueue(kTickName, this);
      onGameTick();
    }
    // Cell 2 still shows entry 4p-2 when the list reaches it; for example, 7 entries on page 2 of
    // 2 put entry 6 there.
    if (4 * p - 2 < c) {
      fill(2, leaf, 4 * p - 2);
    } else {
      shown(cell2, false);
    }
    return;
  }
  // Leaving the last page stops the tick and hides the panel, but only for the spread.
  if (!leaf) {
    game->removeGameTickQueue(kTickName);
    setRefreshPanel(false);
  }
  // Page 1 beside the front page: the promotion and the advert pictures
  // where entries 2 and 3 would stand.
  const bool front = p == 1 && frontPageShown();
  const bool promotion = front && m_promotionOn && promotionEntry(leaf) != nullptr;
  const bool advert = front && m_advertOn && advertEntry(leaf) != nullptr;
  childShown(cell2, TKGotoFacebookItem::kSlotTag, promotion);
  childShown(cell4, TKNewsAdvertiseItem::kSlotTag, advert);
  if (promotion) {
    promotionEntry(leaf)->setAdvertiseItem();
    shown(cell2, true);
    childShown(cell2, TKNewspaperItem::kSlotTag, false);
  } else if (4 * p - 2 < c) {
    fill(2, leaf, 4 * p - 2);
  } else {
    shown(cell2, false);
  }
  if (advert) {
    advertEntry(leaf)->setAdvertiseItem();
    shown(cell4, true);
    childShown(cell4, TKNewspaperItem::kSlotTag, false);
  } else if (4 * p - 1 < c) {
    fill(4, leaf, 4 * p - 1);
  } else {
    shown(cell4, false);
  }
}

// Counts down to callTime + kNewsSeconds and shows "00:00" once that has passed. For example, with
// callTime 100 s ago and kNewsSeconds 3600, 3500 seconds are formatted.
void Newspaper::onGameTick() {
  const int now = CommUtil::secondNow();
  std::string clock = "00:00";
  if (now - callTime < kNewsSeconds) clock = CommUtil::getClockTimeString(callTime + kNewsSeconds - now);
  if (m_newsTimeInfo != nullptr) {
    m_newsTimeInfo->setString(
        TKLocalization::sharedLocalization()->getTextEx("NewsTimeInfo", clock.c_str()).c_str());
  }
}

void Newspaper::stopDealTick() {
  unschedule(schedule_selector(Newspaper::SpecialNewsFuc));
  m_dealTicking = false;
}

// Per-second deal countdown. At 0 it stops itself, turns the deal off and lays the spread out
// again; otherwise it only updates the spread's deal item.
void Newspaper::SpecialNewsFuc(float) {
  if (m_dealSecondsLeft < 1) {
    stopDealTick();
    m_dealOn = false;
    initTradeDataLeft(m_mainPage);
    initTradeDataRight(m_mainPage);
    return;
  }
  --m_dealSecondsLeft;
  if (m_deal[0] != nullptr) m_deal[0]->updateTime(m_dealSecondsLeft);
}

// -- the buttons ---------------------------------------------------------------------

void Newspaper::onCloseButtonClick(CCObject* sender, unsigned int event) {
  GameUIFactory::onCloseButtonClick(sender, event);
  stopDealTick();
  hideLeaves();
  TKActivityManager::shared()->finish("showNews");
}

// Reads the price back from the label that showPrices wrote. A coin refresh with too few coins
// opens the recharge dialog; otherwise it charges, sends and routes the reply to
// onRefreshSuccessCallback. Cash goes through the same checks and then _onConfirmCashLayer.
void Newspaper::onRefreshButtonClick(CCObject* sender, unsigned int) {
  TKPlayer* player = me();
  if (player == nullptr || m_costCount == nullptr) return;
  const int price = CommUtil::toInt(m_costCount->getString());
  TKPopupManager* popups = TKPopupManager::shared();
  if (m_coinRefresh) {
    if (!player->playerCoinIsEnough(price)) {
      popups->showPopup(TKRechargeLayer::setShowCoin(), true, nullptr, nullptr, true);
      return;
    }
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("mailbox/GetMailboxData");
    command->add("useCoin", 1);
    command->setCanResend(true);
    // Paid at once; a refusal gives the coins back, a reply's purses rule.
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(this);
    undo->onReply = [this](TKNetResult* result) { onRefreshSuccessCallback(result); };
    undo->onRefused = [price](TKNetResult*) {
      if (TKPlayer* p = me()) p->updateCashAndCoin(0, -price);
    };
    undo->attachTo(command);
    // Charged locally before sending; the undo gives the coins back on refusal, and takePurses
    // later sets the reply's amounts.
    player->updateCashAndCoin(0, price);
    command->doSend();
    // Closes at once, since the reply reopens the paper; clearing the offer keeps the refresh
    // button hidden until setNextNewsPaperList brings a list.
    onCloseButtonClick(nullptr, 0);
    m_refreshOffered = false;
    return;
  }
  if (!player->playerPointIsEnough(price)) {
    popups->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr, true);
    return;
  }
  // When confirmation is on, only a confirm button whose getCanhandle holds goes on, after being
  // reset; any other sender stops here.
  if (TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button == nullptr || !button->getCanhandle()) return;
    button->resetState(0);
  }
  _onConfirmCashLayer();
}

// Cash counterpart of the coin path: the cash is taken before sending and given back by the undo
// on refusal.
void Newspaper::_onConfirmCashLayer() {
  if (m_costCount == nullptr) return;
  const int price = CommUtil::toInt(m_costCount->getString());
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("mailbox/GetMailboxData");
  command->add("useCash", 1);
  command->setCanResend(true);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this](TKNetResult* result) { onRefreshSuccessCallback(result); };
  undo->onRefused = [price](TKNetResult*) {
    if (TKPlayer* p = me()) p->updateCashAndCoin(-price, 0);
  };
  undo->attachTo(command);
  if (TKPlayer* player = me()) player->updateCashAndCoin(price, 0);
  command->doSend();
  onCloseButtonClick(nullptr, 0);
  m_refreshOffered = false;
}

// Reads the reply through the game controller and takes its purses, then reopens at page 1;
// openPaper shows the pending list if there is one, else a floating message.
void Newspaper::onRefreshSuccessCallback(CCObject* result) {
  TKGameController::shared()->readNewspaperList(result);
  auto* reply = dynamic_cast<TKNetResult*>(result);
  takePurses(reply != nullptr ? reply->getResultData() : nullptr);
  m_currentPage = 1;
  openPaper(m_building);
}

// Ignored on a friend's home. Without a player or below kFrontPageLevel, the level-open dialog
// explains the requirement; otherwise the paper closes and one board opens: the guard first, then
// the mate award board, else the circus layer.
void Newspaper::onFrontPageBtn(CCObject*, unsigned int) {
  if (TKGameController::shared()->isVisitFriendHome()) return;
  TKPlayer* player = me();
  if (player == nullptr || player->level < kFrontPageLevel) {
    TKLevelOpenLayer* dialog = TKLevelOpenLayer::shared();
    dialog->setLevelInfo(TKLocalization::sharedLocalization()->getTextEx(
        "level_open", std::to_string(kFrontPageLevel).c_str()));
    dialog->setIntroInfo(raw("levelInfo_news"));
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    return;
  }
  onCloseButtonClick(nullptr, 0);
  TKPopupManager* popups = TKPopupManager::shared();
  if (TKGuardController::shared()->getOpenGuard()) {
    popups->showPopup(TKGuardLayer::shared(), true, nullptr, nullptr, true);
  } else if (mateAwardRuns()) {
    // The mate award board opens only if the layer provides a popup.
    if (TKPopup* board = GlobalActivityLayer::shared()->getPopup()) {
      popups->showPopup(board, true, nullptr, nullptr, true);
    }
  } else {
    popups->showPopup(TKNewCircusLayer::shared()->getPopup(), true, nullptr, nullptr, true);
  }
}

// -- touches and the page turn -------------------------------------------------------

bool Newspaper::isShown() {
  // The paper counts as shown when a child tagged kPopupTag sits in the popup container.
  CCNode* popups = UIUtil::getContainerByTag(kPopupContainer);
  return popups != nullptr && popups->getChildByTag(kPopupTag) != nullptr;
}

void Newspaper::enableClose(bool enabled) {
  if (m_closeBtn != nullptr) m_closeBtn->setEnabled(enabled);
}

void Newspaper::hideLeaves() {
  shown(m_assistLeft, false);
  shown(m_assistRight, false);
}

// Records where a possible drag starts unless a turn holds the lock, then presses every visible
// spread cell under the touch and marks its active entry. Always claims the touch, so moved and
// ended events follow.
bool Newspaper::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (isShown() && !m_locked) {
    m_touchStart = touch->getLocation();
    m_turnCommitted = false;
  }
  for (int k = 1; k <= 4; ++k) {
    CCLayer* slot = cell(k);
    if (slot == nullptr || !slot->isVisible() || !CommUtil::isTouchInside(slot, touch)) continue;
    slot->setScale(kPressedScale);
    if (NewspaperEntry* entry = activeEntry(k)) entry->markPressed();
  }
  return true;
}

void Newspaper::ccTouchMoved(CCTouch* touch, CCEvent*) {
  const CCPoint at = touch->getLocation();
  // Within the slop nothing happens, so a tap stays a tap and keeps its pressed marks.
  if (std::fabs(at.x - m_touchStart.x) < kSlop && std::fabs(at.y - m_touchStart.y) < kSlop) return;
  for (int k = 1; k <= 4; ++k) {
    if (CCLayer* slot = cell(k)) slot->setScale(1.0f);
  }
  // The page sound plays once per gesture; changePageCallBack arms it again.
  if (m_soundArmed) {
    TKAudioEngine::shared()->playSound("PageTurnOver");
    m_soundArmed = false;
  }
  if (isShown() && !m_locked && !m_turnCommitted) {
    const float half = CCDirector::sharedDirector()->getWinSize().width / 2;
    const int p = m_currentPage, n = m_pageCount;
    // A drag starting on the right half turns forward unless on the last page, and one on the left
    // half turns back unless on page 1. A 110-point drag gives t = (110 - 50) / 150 = 0.4 and the
    // leaf follows; at 155 points t reaches 0.7 and changePage finishes the turn, which
    // m_turnCommitted then blocks from starting twice.
    if (m_touchStart.x > half && p != n) {
      shown(m_assistRight, true);
      m_forward = true;
      const float t = (m_touchStart.x - at.x - 50) / 150;
      if (t < kAutoTurnAt) {
        dragPage(t, 0, 90);
      } else if (!m_turning) {
        setZ(m_assistLeft, kLeafIdleZ);
        setZ(m_assistRight, kLeafIdleZ);
        changePage(-30);
      }
    } else if (m_touchStart.x < half && p != 1) {
      shown(m_assistLeft, true);
      m_forward = false;
      const float t = (at.x - m_touchStart.x - 50) / 150;
      if (t < kAutoTurnAt) {
        dragPage(t, 0, -90);
      } else if (!m_turning) {
        setZ(m_assistLeft, kLeafIdleZ);
        setZ(m_assistRight, kLeafIdleZ);
        changePage(30);
      }
    }
  }
  // Every entry of a visible slot: the drag may have laid the slot out
  // for another page meanwhile, and its entry comes back at the release.
  for (int k = 1; k <= 4; ++k) {
    CCLayer* slot = cell(k);
    if (slot == nullptr || !slot->isVisible()) continue;
    NewspaperEntry* entries[] = {saleEntry(k), k == 2 ? promotionEntry() : nullptr,
                                 k == 3 ? dealEntry() : nullptr, k == 4 ? advertEntry() : nullptr};
    for (NewspaperEntry* entry : entries) {
      if (entry != nullptr) entry->releaseMark();
    }
  }
}

// On release, a drag stopped between t = 0 and 0.7 is animated to its end, provided a drag step
// already ran; a drag of 50 points or less just restores the layout. A release inside a visible
// cell then clicks its entry if the entry is still marked, meaning no move cleared it.
void Newspaper::ccTouchEnded(CCTouch* touch, CCEvent*) {
  const CCPoint at = touch->getLocation();
  for (int k = 1; k <= 4; ++k) {
    if (CCLayer* slot = cell(k)) slot->setScale(1.0f);
  }
  if (isShown() && !m_locked) {
    const float half = CCDirector::sharedDirector()->getWinSize().width / 2;
    const int p = m_currentPage, n = m_pageCount;
    float t = 0;
    bool turnable = false;
    if (m_touchStart.x > half && p != n) {
      t = (m_touchStart.x - at.x - 50) / 150;
      turnable = true;
    } else if (m_touchStart.x < half && p != 1) {
      t = (at.x - m_touchStart.x - 50) / 150;
      turnable = true;
    }
    if (turnable) {
      if (t > 0 && t < kAutoTurnAt && !m_firstStep) dragPageEnd(t);
      if (t <= 0) changePageCallBack();
    }
  }
  for (int k = 1; k <= 4; ++k) {
    CCLayer* slot = cell(k);
    if (slot == nullptr || !slot->isVisible() || m_locked || !CommUtil::isTouchInside(slot, touch)) {
      continue;
    }
    hideLeaves();
    NewspaperEntry* entry = activeEntry(k);
    if (entry != nullptr && entry->isMarked()) {
      TKNewspaperItem* sale = saleEntry(k);
      entry->onCellClick(sale != nullptr ? sale->getCellButton() : nullptr, 32);
    }
  }
}

// Converts the dragged leaf's camera eye, taken relative to its centre, to spherical form: zenith
// from the z axis, azimuth in the x-y plane and radius in units of the default eye distance. Zero
// lengths are replaced by a tiny value before dividing; without a dragged leaf it gives radius 1
// and both angles 0.
void Newspaper::sphericalRadius(float* radius, float* zenith, float* azimuth) {
  CCNode* leaf = m_draggedLeaf;
  if (leaf == nullptr) {
    *radius = 1;
    *zenith = *azimuth = 0;
    return;
  }
  CCCamera* camera = leaf->getCamera();
  float ex, ey, ez, cx, cy, cz;
  camera->getEyeXYZ(&ex, &ey, &ez);
  camera->getCenterXYZ(&cx, &cy, &cz);
  const float x = ex - cx, y = ey - cy, z = ez - cz;
  float r = std::sqrt(x * x + y * y + z * z);
  float s = std::sqrt(x * x + y * y);
  if (s == 0.0f) s = 1.1920929e-07f;
  if (r == 0.0f) r = 1.1920929e-07f;
  *zenith = std::acos(z / r);
  *azimuth = x < 0 ? static_cast<float>(M_PI) - std::asin(y / s) : std::asin(y / s);
  *radius = r / CCCamera::getZEye();
}

// Places the dragged leaf's camera eye on a sphere at theta = start + t * delta. From the second
// call on the start angles are 0, so t = 0.4 with delta 90 tilts the eye 36 degrees; a negative t
// counts as 0.
void Newspaper::dragPage(float t, float startAngle, float deltaAngle) {
  enableClose(false);
  const int p = m_currentPage;
  // On the first step the leaf gets the current page's side and the spread below gets the
  // neighbour page, with m_currentPage changed only for that layout and then restored.
  if (m_firstStep) {
    if (m_forward) {
      m_draggedLeaf = m_assistRight;
      initTradeDataRight(m_assistRight);
      m_currentPage = p + 1;
      initTradeDataRight(m_mainPage);
    } else {
      m_draggedLeaf = m_assistLeft;
      initTradeDataLeft(m_assistLeft);
      m_currentPage = p - 1;
      initTradeDataLeft(m_mainPage);
    }
    m_currentPage = p;
    m_firstStep = false;
  }
  if (m_draggedLeaf == nullptr) return;
  float radius, zenith, azimuth;
  sphericalRadius(&radius, &zenith, &azimuth);
  // NaN marks a value not yet read, so the first call takes it from the leaf's camera.
  if (std::isnan(m_radius)) m_radius = radius;
  if (std::isnan(m_angleZ)) m_angleZ = zenith * kRadToDeg;
  if (std::isnan(m_angleX)) m_angleX = azimuth * kRadToDeg;
  m_radZ = m_angleZ * kDegToRad;
  m_radX = m_angleX * kDegToRad;
  m_radius = 1;
  m_deltaRadius = 0;
  m_angleZ = startAngle;
  m_deltaAngleZ = deltaAngle;
  m_angleX = 0;
  m_deltaAngleX = 0;
  m_radDeltaZ = deltaAngle * kDegToRad;
  m_radDeltaX = 0;
  setZ(m_draggedLeaf, kLeafTurnZ);
  const float step = std::max(t, 0.0f);
  const float theta = m_radZ + step * m_radDeltaZ;
  const float phi = m_radX + step * m_radDeltaX;
  const float z = CCCamera::getZEye() * (m_radius + m_deltaRadius * step);
  m_draggedLeaf->getCamera()->setEyeXYZ(z * std::sin(theta) * std::cos(phi),
                                        z * std::sin(theta) * std::sin(phi), z * std::cos(theta));
}

// Runs an orbit from the current radius and x angle and then the next step; without a leaf the
// next step runs at once, so the turn still reaches its callback.
void Newspaper::orbit(CCNode* leaf, float seconds, float zenith, float delta, SEL_CallFunc next) {
  if (leaf == nullptr) {
    (this->*next)();
    return;
  }
  // Stops any earlier orbit so two orbits never act on the camera together.
  leaf->stopAllActions();
  leaf->runAction(CCSequence::create(
      CCOrbitCamera::create(seconds, m_radius, m_deltaRadius, zenith, delta, m_angleX,
                            m_deltaAngleX),
      CCCallFunc::create(this, next), nullptr));
}

// A released partial drag swings the leaf back flat, from 90t degrees by -90t in t/2 seconds; for
// example, t = 0.4 goes from 36 to 0 in 0.2 s. The page does not change, and changePageCallBack
// restores the layout.
void Newspaper::dragPageEnd(float t) {
  m_locked = true;
  enableClose(false);
  if (m_forward) {
    orbit(m_assistRight, t * 0.5f, 90 * t, -90 * t, callfunc_selector(Newspaper::changePageCallBack));
  } else {
    orbit(m_assistLeft, t * 0.5f, -90 * t, 90 * t, callfunc_selector(Newspaper::changePageCallBack));
  }
}

// Sets the lock before its checks. A committed turn then runs as two orbits, with m_currentPage
// advanced at once so the spread already shows the new page under the leaves.
void Newspaper::changePage(float dx) {
  m_locked = true;
  enableClose(false);
  if (m_turning || std::fabs(dx) <= 20) return;
  m_turnCommitted = true;
  const int p = m_currentPage;
  if (dx < 0) {
    if (p == m_pageCount) {
      changePageCallBack();  // nothing to turn: not left locked
      return;
    }
    m_turning = true;
    initTradeDataRight(m_assistRight);
    shown(m_assistRight, true);
    setZ(m_assistRight, kLeafTurnZ);
    // First half: the right leaf, still showing the old page's right side, turns from 63 to 90
    // degrees (edge-on) in 0.18 s.
    orbit(m_assistRight, 0.18f, 63, 27, callfunc_selector(Newspaper::continueChangePageRight));
    m_currentPage = p + 1;
    initTradeDataRight(m_mainPage);
  } else {
    if (p == 1) {
      changePageCallBack();
      return;
    }
    m_turning = true;
    initTradeDataLeft(m_assistLeft);
    shown(m_assistLeft, true);
    setZ(m_assistLeft, kLeafTurnZ);
    orbit(m_assistLeft, 0.18f, -63, -27, callfunc_selector(Newspaper::continueChangePageLeft));
    m_currentPage = p - 1;
    initTradeDataLeft(m_mainPage);
  }
}

// Second half of a forward turn: the right leaf disappears edge-on, and the left leaf, laid out
// with the new page's left side, turns from -90 to 0 in 0.4 s before the callback unlocks.
void Newspaper::continueChangePageRight() {
  shown(m_assistRight, false);
  shown(m_assistLeft, true);
  m_locked = true;
  enableClose(false);
  initTradeDataLeft(m_assistLeft);
  setZ(m_assistLeft, kLeafTurnZ);
  orbit(m_assistLeft, 0.4f, -90, 90, callfunc_selector(Newspaper::changePageCallBack));
}

// Mirror of the forward second half: the right leaf shows the new page's right side and turns from
// 90 to 0 in 0.4 s.
void Newspaper::continueChangePageLeft() {
  shown(m_assistLeft, false);
  shown(m_assistRight, true);
  m_locked = true;
  enableClose(false);
  initTradeDataRight(m_assistRight);
  setZ(m_assistRight, kLeafTurnZ);
  orbit(m_assistRight, 0.4f, 90, -90, callfunc_selector(Newspaper::changePageCallBack));
}

// Ends every turn or drag: lays the spread out for m_currentPage, returns the leaves to idle z,
// unlocks, re-enables close, re-arms the first drag step and the sound, and hides the leaves.
void Newspaper::changePageCallBack() {
  initTradeDataLeft(m_mainPage);
  initTradeDataRight(m_mainPage);
  setZ(m_assistLeft, kLeafIdleZ);
  setZ(m_assistRight, kLeafIdleZ);
  m_turning = false;
  m_locked = false;
  enableClose(true);
  m_firstStep = true;
  m_soundArmed = true;
  hideLeaves();
}

}  // namespace TillKeep

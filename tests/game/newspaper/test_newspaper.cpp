// The newspaper: which list entry each slot of the spread and of the leaves
// shows, page by page; the refresh panel's price and countdown; the page
// turn driven by touches (drag steps, the camera of the dragged leaf, the
// automatic turn, the swing back, taps on slots, locked touches); the
// daily-deal entry in place of the front page while it can be bought.
// Against the local game server: a friend's stall offer in the paper, a tap
// that visits the seller, a paid refresh that reopens the paper, the deal
// bought once, and bought out for the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Controller/TKFishController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKNewCircusLayer/TKNewCircusLayer.h"
#include "View/Dlg/Newspaper/TKGotoFacebookItem.h"
#include "View/Dlg/Newspaper/TKNewsAdvertiseItem.h"
#include "View/Dlg/Newspaper/TKNewspaperItem.h"
#include "View/Dlg/Newspaper/TKDailyDealItem.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "Ext/TKLocalization.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using TillKeep::Newspaper;
using TillKeep::NewspaperEntry;
using TillKeep::TKNewspaperItem;
using TillKeep::TKDailyDealItem;

constexpr int kHidden = -1;
constexpr int kPicture = -2;  // the promotion or advert entry
constexpr int kDeal = -3;
constexpr int kCountBase = 10;  // entry i has "itemcnt" 10 + i

CCString* str(const std::string& s) { return CCString::create(s); }

CCDictionary* entry(int i) {
  CCDictionary* e = CCDictionary::create();
  e->setObject(str("100001"), "itemid");
  e->setObject(str("5"), "price");
  e->setObject(str(std::to_string(kCountBase + i)), "itemcnt");
  e->setObject(str("seller" + std::to_string(i)), "uname");
  e->setObject(str(std::to_string(200000 + i)), "gameuid");
  return e;
}

// c entries; entry 0 a deal of `dealId` for `price` when `dealSeconds` > 0.
CCDictionary* makeList(int c, int dealSeconds = 0, int dealId = 100523, int price = 80) {
  CCDictionary* list = CCDictionary::create();
  for (int i = 0; i < c; ++i) {
    CCDictionary* e = entry(i);
    if (i == 0 && dealSeconds > 0) {
      e->setObject(str(std::to_string(dealId)), "itemid");
      e->setObject(str(std::to_string(price)), "price");
      e->setObject(str(std::to_string(dealSeconds)), "endTime");
    }
    list->setObject(e, std::to_string(i));
  }
  return list;
}

class NewspaperTest : public dlgtest::DlgTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(5, 1.0 / 60);
    if (Newspaper* paper = Newspaper::shared()) paper->purgePopup();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    DlgTest::TearDown();
  }
  Newspaper* paper() { return Newspaper::shared(); }
  // The opening of the news stand.
  Newspaper* open(CCDictionary* list) {
    Newspaper* p = paper();
    p->setNextNewsPaperList(list);
    p->setNewsPaperList();
    manager()->showPopup(p, true, nullptr, nullptr, true);
    p->refreshNews();
    return p;
  }
  // What spread slot k (leaf: the leaf's slot) shows: the list index of its
  // sale entry, kHidden, kPicture or kDeal.
  int shownIn(int k, bool leaf = false) {
    CCLayer* slot = paper()->cell(k, leaf);
    if (slot == nullptr || !slot->isVisible()) return kHidden;
    CCNode* picture = slot->getChildByTag(2606);
    if (picture != nullptr && picture->isVisible()) return kPicture;
    CCNode* deal = slot->getChildByTag(TKDailyDealItem::kSlotTag);
    if (deal != nullptr && deal->isVisible()) return kDeal;
    CCNode* sale = slot->getChildByTag(TKNewspaperItem::kSlotTag);
    if (sale == nullptr || !sale->isVisible()) return kHidden;
    const std::string count = paper()->saleEntry(k, leaf)->getCount()->getString();
    return TillKeep::CommUtil::toInt(count) - kCountBase;
  }
  // Every sale entry shown on the spread is filled from an offer.
  void expectNoBlankSaleEntry() {
    for (int k = 1; k <= 4; ++k) {
      CCLayer* slot = paper()->cell(k);
      if (slot == nullptr || !slot->isVisible()) continue;
      CCNode* sale = slot->getChildByTag(TKNewspaperItem::kSlotTag);
      if (sale == nullptr || !sale->isVisible()) continue;
      EXPECT_TRUE(paper()->saleEntry(k)->isFilled()) << "cell " << k;
    }
  }
  std::string label(const char* member) {
    auto* l = dynamic_cast<CCLabelTTF*>(paper()->member(member));
    return l != nullptr ? l->getString() : "<none>";
  }
  bool visible(const char* member) {
    CCNode* n = paper()->member(member);
    return n != nullptr && n->isVisible();
  }
  // The world point at the middle of spread slot k.
  CCPoint slotCentre(int k) {
    CCLayer* slot = paper()->cell(k);
    const CCSize size = slot->getContentSize();
    return slot->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
  }
  CCTouch* touchAt(const CCPoint& gl) {
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(1, gl.x, height - gl.y);
    EXPECT_NEAR(touch->getLocation().x, gl.x, 0.5f);
    EXPECT_NEAR(touch->getLocation().y, gl.y, 0.5f);
    return touch;
  }
  void began(const CCPoint& at) { paper()->ccTouchBegan(touchAt(at), nullptr); }
  void moved(const CCPoint& at) { paper()->ccTouchMoved(touchAt(at), nullptr); }
  void ended(const CCPoint& at) { paper()->ccTouchEnded(touchAt(at), nullptr); }
  void seconds(double s) { pump.step(static_cast<int>(s * 60) + 1, 1.0 / 60); }
};

// -- the layout of the spread -------------------------------------------------------

TEST_F(NewspaperTest, EachSlotShowsItsEntryPageByPage) {
  const struct Case {
    int entries, page;
    int cells[4];  // cell 1..4
    const char *left, *right;
    bool frontPage, refreshPanel;
  } cases[] = {
      // One page: the front page on the left, entry 2 in cell 2, the refresh
      // panel in cell 4's place (entries 0, 1 and 3 are not shown).
      {3, 1, {kHidden, 2, kHidden, kHidden}, "- 1/2 -", "- 2/2 -", true, true},
      {5, 1, {kHidden, kPicture, kHidden, kPicture}, "- 1/4 -", "- 2/4 -", true, false},
      {5, 2, {4, kHidden, kHidden, kHidden}, "- 3/4 -", "- 4/4 -", false, true},
      {9, 2, {4, 6, 5, 7}, "- 3/6 -", "- 4/6 -", false, false},
      {9, 3, {8, kHidden, kHidden, kHidden}, "- 5/6 -", "- 6/6 -", false, true},
      // Reopened on a page the shorter list does not have: nothing shown.
      {3, 3, {kHidden, kHidden, kHidden, kHidden}, "- 5/2 -", "- 6/2 -", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, page " + std::to_string(c.page));
    paper()->setCurrentPage(c.page);
    open(makeList(c.entries));
    EXPECT_EQ(paper()->getPageCount(), (c.entries + 3) / 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(shownIn(k), c.cells[k - 1]) << "cell " << k;
    EXPECT_EQ(label("mainPageNumL"), c.left);
    EXPECT_EQ(label("mainPageNumR"), c.right);
    EXPECT_EQ(visible("m_pFrontPage"), c.frontPage);
    EXPECT_EQ(visible("NewsTimeInfo"), c.refreshPanel);
    gamekit::resetPopupManager();
  }
}

TEST_F(NewspaperTest, RefreshPriceAndCountdown) {
  const struct {
    int coinAgo;
    const char* price;
    bool coins;
  } prices[] = {{86399, "1", false}, {86400, "200", true}};
  for (const auto& c : prices) {
    SCOPED_TRACE(c.coinAgo);
    open(makeList(2));
    // The times set just before the layout (the first show loads it).
    const int now = TillKeep::CommUtil::secondNow();
    paper()->coinTime = now - c.coinAgo;
    paper()->callTime = now - 299;
    paper()->refreshNews();
    EXPECT_EQ(label("costCountTTF"), c.price);
    EXPECT_EQ(visible("coinSpr"), c.coins);
    EXPECT_EQ(visible("cashSpr"), !c.coins);
    EXPECT_TRUE(visible("refreshBtn"));
    TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
    EXPECT_EQ(label("NewsTimeInfo"), texts->getTextEx("NewsTimeInfo", "00:01"));
    paper()->callTime = now - 300;
    paper()->onGameTick();
    EXPECT_EQ(label("NewsTimeInfo"), texts->getTextEx("NewsTimeInfo", "00:00"));
    gamekit::resetPopupManager();
  }
}

TEST_F(NewspaperTest, SaleEntryFillAndEmptyMark) {
  open(makeList(3));
  TKNewspaperItem* item = paper()->saleEntry(2);
  CCDictionary* e = entry(2);
  e->setObject(str("12"), "itemcnt");
  e->setObject(str("0099"), "price");
  e->setObject(str(std::string(80, 'W')), "uname");
  item->setNewspaperItem(e, item);
  EXPECT_TRUE(item->isFilled());
  EXPECT_EQ(std::string(item->getCount()->getString()), "12x");
  EXPECT_EQ(std::string(item->getCoin()->getString()), "0099");  // unchanged text
  const std::string name = item->getName()->getString();
  EXPECT_EQ(name.substr(name.size() - 3), "...");
  EXPECT_EQ(std::string(item->getCharm()->getString()), "0");  // no "socialxpbad"
  EXPECT_EQ(item->getSellerId(), 200002);
  // An item the catalogue does not know: marked empty, texts kept.
  e->setObject(str("999999"), "itemid");
  e->setObject(str("7"), "itemcnt");
  item->setNewspaperItem(e, item);
  EXPECT_FALSE(item->isFilled());
  EXPECT_EQ(std::string(item->getCount()->getString()), "12x");
}

// -- the page turn ------------------------------------------------------------------

TEST_F(NewspaperTest, DragHalfWayTurnsTheLeafCameraAndSwingsBack) {
  open(makeList(9));
  seconds(0.5);  // the open effect
  const CCPoint start = slotCentre(2);
  began(start);
  EXPECT_FLOAT_EQ(paper()->cell(2)->getScale(), 0.9f);
  moved(CCPoint(start.x - 125, start.y));  // t = (125 - 50) / 150 = 0.5
  CCNode* right = paper()->member("assistPageRight");
  ASSERT_TRUE(right->isVisible());
  EXPECT_FLOAT_EQ(paper()->cell(2)->getScale(), 1.0f);
  float x, y, z;
  right->getCamera()->getEyeXYZ(&x, &y, &z);
  const float eye = CCCamera::getZEye();
  EXPECT_NEAR(x, eye * std::sin(M_PI / 4), 1e-3 * eye);
  EXPECT_NEAR(y, 0, 1e-3 * eye);
  EXPECT_NEAR(z, eye * std::cos(M_PI / 4), 1e-3 * eye);
  // The leaf carries page 1's right half, the spread below already page 2's.
  EXPECT_EQ(shownIn(2, true), kPicture);
  EXPECT_EQ(shownIn(2), 6);
  EXPECT_EQ(paper()->getCurrentPage(), 1);
  EXPECT_FALSE(paper()->isLocked());  // a drag step does not lock
  // For the eye: the leaf half turned over page 2's right half.
  screenshot("newspaper_turn_half.png", 1024, 768);
  // Released at 0.5: the leaf swings back in 0.25 s, locked meanwhile.
  ended(CCPoint(start.x - 125, start.y));
  EXPECT_TRUE(paper()->isLocked());
  seconds(0.2);
  EXPECT_TRUE(paper()->isLocked());
  seconds(0.1);
  EXPECT_FALSE(paper()->isLocked());
  EXPECT_EQ(paper()->getCurrentPage(), 1);
  EXPECT_FALSE(right->isVisible());
  EXPECT_EQ(shownIn(2), kPicture);
  // The moved touch released the mark: the promotion did not run.
  EXPECT_EQ(gamekit::currentPopup(), paper());
}

// A leaf turns about the spine: its camera's pivot (the anchor point) lies
// in the middle of the spread, while the leaf still covers its half as
// laid out. Pivoting on the leaf's corner swung it off the dialog.
TEST_F(NewspaperTest, ALeafTurnsAboutTheSpineAndStaysOverItsHalf) {
  open(makeList(9));
  seconds(0.5);
  const CCPoint start = slotCentre(2);
  began(start);
  moved(CCPoint(start.x - 125, start.y));
  CCNode* spread = paper()->member("mainPage");
  // Midway between the two page numbers, each centred on its half.
  const float spine =
      (spread->convertToWorldSpace(paper()->member("mainPageNumL")->getPosition()).x +
       spread->convertToWorldSpace(paper()->member("mainPageNumR")->getPosition()).x) / 2;
  for (const char* name : {"assistPageRight", "assistPageLeft"}) {
    SCOPED_TRACE(name);
    CCNode* leaf = paper()->member(name);
    const CCPoint pivot = leaf->convertToWorldSpace(leaf->getAnchorPointInPoints());
    EXPECT_NEAR(pivot.x, spine, 1.0f);
    EXPECT_NEAR(pivot.y, spread->convertToWorldSpace(CCPoint(0, 384)).y, 1.0f);
    const CCPoint corner = leaf->convertToWorldSpace(CCPointZero);
    const CCPoint laidOut = spread->convertToWorldSpace(CCPointZero);
    EXPECT_NEAR(corner.x, laidOut.x, 1.0f);
    EXPECT_NEAR(corner.y, laidOut.y, 1.0f);
  }
  // The right leaf's slot still sits over the spread's right slot.
  const CCPoint leafSlot = paper()->cell(2, true)->convertToWorldSpace(CCPointZero);
  const CCPoint slot = paper()->cell(2)->convertToWorldSpace(CCPointZero);
  EXPECT_NEAR(leafSlot.x, slot.x, 1.0f);
  EXPECT_NEAR(leafSlot.y, slot.y, 1.0f);
  ended(CCPoint(start.x - 125, start.y));
  seconds(0.5);
}

TEST_F(NewspaperTest, FastDragTurnsAutomaticallyAndLocksTouches) {
  open(makeList(9));
  const CCPoint start = slotCentre(4);
  began(start);
  moved(CCPoint(start.x - 200, start.y));  // t = 1.0: no drag step, the turn starts
  EXPECT_TRUE(paper()->isTurning());
  EXPECT_TRUE(paper()->isLocked());
  EXPECT_EQ(paper()->getCurrentPage(), 2);
  // Touches during the turn neither turn nor click.
  began(slotCentre(2));
  EXPECT_FLOAT_EQ(paper()->cell(2)->getScale(), 0.9f);  // still scaled
  ended(slotCentre(2));
  seconds(0.18 + 0.4 + 0.1);
  EXPECT_FALSE(paper()->isLocked());
  EXPECT_FALSE(paper()->isTurning());
  EXPECT_TRUE(paper()->isFirstStepPending());
  EXPECT_EQ(paper()->getCurrentPage(), 2);
  EXPECT_FALSE(paper()->member("assistPageLeft")->isVisible());
  EXPECT_EQ(shownIn(1), 4);
  EXPECT_EQ(label("mainPageNumL"), "- 3/6 -");
  EXPECT_EQ(gamekit::currentPopup(), paper());
  // And back by a fast drag from the left half.
  began(slotCentre(1));
  moved(CCPoint(slotCentre(1).x + 200, slotCentre(1).y));
  EXPECT_EQ(paper()->getCurrentPage(), 1);
  seconds(0.7);
  EXPECT_FALSE(paper()->isLocked());
  EXPECT_TRUE(visible("m_pFrontPage"));
}

TEST_F(NewspaperTest, NoTurnBeforeTheFirstOrAfterTheLastPage) {
  const struct {
    int entries;
    int slot;
    float dx;
  } cases[] = {{9, 1, 200}, {9, 3, 200}, {3, 2, -200}};  // page 1 backward, one page forward
  for (const auto& c : cases) {
    open(makeList(c.entries));
    const CCPoint start = slotCentre(c.slot);
    began(start);
    moved(CCPoint(start.x + c.dx, start.y));
    ended(CCPoint(start.x + c.dx, start.y));
    EXPECT_EQ(paper()->getCurrentPage(), 1);
    EXPECT_FALSE(paper()->isLocked());
    EXPECT_FALSE(paper()->member("assistPageLeft")->isVisible());
    EXPECT_FALSE(paper()->member("assistPageRight")->isVisible());
    gamekit::resetPopupManager();
  }
}

TEST_F(NewspaperTest, ATapRunsTheSlotsEntryAMovedTouchDoesNot) {
  open(makeList(9));
  // A touch that moves 30 points up: marks released, no click.
  const CCPoint at = slotCentre(2);
  began(at);
  EXPECT_TRUE(paper()->activeEntry(2)->isMarked());
  moved(CCPoint(at.x, at.y + 30));
  EXPECT_FALSE(paper()->activeEntry(2)->isMarked());
  ended(CCPoint(at.x, at.y + 30));
  EXPECT_EQ(gamekit::currentPopup(), paper());
  EXPECT_EQ(paper()->getCurrentPage(), 1);
  // A tap that does not move: t = -1/3, the spread is laid out again, then
  // the promotion runs and closes the paper.
  began(at);
  ended(at);
  seconds(0.1);
  EXPECT_NE(gamekit::currentPopup(), paper());
}

// -- the daily deal -------------------------------------------------------------------

TEST(DealEntry, IdCountPriceAndTimeLeft) {
  EXPECT_EQ(TKDailyDealItem::dealCount(100523), 5);
  EXPECT_EQ(TKDailyDealItem::dealGoods(100523), 100023);
  EXPECT_EQ(TKDailyDealItem::dealCount(100023), 0);
  EXPECT_EQ(TKDailyDealItem::oldPrice(80), 100);
  EXPECT_EQ(TKDailyDealItem::oldPrice(50), 62);
  const struct {
    int seconds;
    const char* text;
  } times[] = {{0, "0D0H"},     {86400, "0D0H"},  {172800, "0D0H"},
               {3599, "0D1H"},  {3600, "0D2H"},   {90061, "1D2H"}};
  for (const auto& t : times) EXPECT_EQ(TKDailyDealItem::formatDayHour(t.seconds), t.text) << t.seconds;
}

TEST_F(NewspaperTest, DealTakesThePlaceOfTheFrontPageWhileItCanBeBought) {
  paper()->itemCnt = 3;
  Newspaper* p = open(makeList(5, 90061));
  ASSERT_NE(p->dealEntry(), nullptr);
  ASSERT_NE(p->dealEntry(true), nullptr);
  EXPECT_FALSE(p->frontPageShown());
  EXPECT_FALSE(visible("m_pFrontPage"));
  // The deal and entries 1 to 3 on page 1, no pictures.
  EXPECT_EQ(shownIn(3), kDeal);
  EXPECT_EQ(shownIn(1), 1);
  EXPECT_EQ(shownIn(2), 2);
  EXPECT_EQ(shownIn(4), 3);
  EXPECT_EQ(p->activeEntry(3), p->dealEntry());
  EXPECT_EQ(p->activeEntry(2), p->saleEntry(2));
  EXPECT_EQ(p->activeEntry(4), p->saleEntry(4));
  TKDailyDealItem* deal = p->dealEntry();
  EXPECT_EQ(std::string(deal->getLabel("cnt_txt")->getString()), "5X");
  EXPECT_EQ(std::string(deal->getLabel("old_price")->getString()), "100");
  EXPECT_EQ(std::string(deal->getLabel("discount_price")->getString()), "80");
  EXPECT_EQ(std::string(deal->getLabel("time_txt")->getString()), "1D2H");
  seconds(1.1);
  EXPECT_EQ(p->getDealSecondsLeft(), 90060);
  // A tap on the deal asks for the purchase.
  began(slotCentre(3));
  ended(slotCentre(3));
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  gamekit::resetPopupManager();
  // A one-page paper: the deal, entry 1 and entry 2 beside the refresh panel.
  open(makeList(3, 3600));
  EXPECT_FALSE(p->frontPageShown());
  EXPECT_EQ(shownIn(3), kDeal);
  EXPECT_EQ(shownIn(1), 1);
  EXPECT_EQ(shownIn(2), 2);
  EXPECT_EQ(shownIn(4), kHidden);
  EXPECT_TRUE(visible("NewsTimeInfo"));
  // Without a deal in the list the front page stays, purchases or not.
  gamekit::resetPopupManager();
  open(makeList(5));
  EXPECT_TRUE(p->frontPageShown());
  EXPECT_TRUE(visible("m_pFrontPage"));
  EXPECT_EQ(shownIn(3), kHidden);
}

TEST_F(NewspaperTest, TheFrontPageIsBackWhenTheDealRunsOut) {
  const struct {
    const char* name;
    int purchasesLeft, dealSeconds;
    double wait;
  } cases[] = {
      {"the day's purchases used", 0, 90061, 0},
      {"its time over while the paper is open", 2, 1, 2.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paper()->itemCnt = c.purchasesLeft;
    Newspaper* p = open(makeList(5, c.dealSeconds));
    seconds(c.wait);
    EXPECT_TRUE(p->frontPageShown());
    EXPECT_TRUE(visible("m_pFrontPage"));
    EXPECT_EQ(shownIn(1), kHidden);
    EXPECT_EQ(shownIn(3), kHidden);
    EXPECT_EQ(shownIn(2), kPicture);
    EXPECT_EQ(shownIn(4), kPicture);
    EXPECT_EQ(p->activeEntry(2), p->promotionEntry());
    EXPECT_EQ(p->activeEntry(4), p->advertEntry());
    gamekit::resetPopupManager();
  }
  // A tap that reaches the deal entry with no purchase left: a message.
  Newspaper* p = paper();
  p->itemCnt = 0;
  gamekit::resetScrollingTexts();
  p->dealEntry()->onCellClick(nullptr, 32);
  ASSERT_EQ(gamekit::scrollingTexts().size(), 1u);
  const char* soldOut = TillKeep::TKLocalization::sharedLocalization()->getRawText("BuyAtimes");
  EXPECT_EQ(gamekit::scrollingTexts()[0], soldOut != nullptr ? soldOut : "BuyAtimes");
}

// A sale slot whose entry is no offer (the server's placeholder, goods the
// catalogue does not know) shows no sale entry at all.
TEST_F(NewspaperTest, NoSaleEntryIsShownUnfilled) {
  CCDictionary* list = makeList(9);
  for (const char* index : {"4", "6"}) {
    auto* e = dynamic_cast<CCDictionary*>(list->objectForKey(index));
    e->setObject(str(std::string(index) == "4" ? "0" : "999999"), "itemid");
  }
  open(list);
  paper()->setCurrentPage(2);
  paper()->refreshNews();
  EXPECT_EQ(shownIn(1), kHidden);
  EXPECT_EQ(shownIn(2), kHidden);
  EXPECT_EQ(shownIn(3), 5);
  EXPECT_EQ(shownIn(4), 7);
  expectNoBlankSaleEntry();
}

// -- buttons and taps with a player ------------------------------------------------------

class NewspaperPlayer : public NewspaperTest {
 protected:
  void SetUp() override {
    NewspaperTest::SetUp();
    TillKeep::TKGameObjectManager::shared()->reset();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::resetScrollingTexts();
  }
  void TearDown() override {
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    NewspaperTest::TearDown();
    TillKeep::TKGameObjectManager::shared()->reset();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  void visit(int gameuid) {
    TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
    other->gameuid = gameuid;
    TillKeep::TKGameController::shared()->setNeighbor(other);
  }
  void tap(int k) {
    began(slotCentre(k));
    ended(slotCentre(k));
  }
  int savedConfirm = 1;
};

TEST_F(NewspaperPlayer, FrontPageButtonByLevelAndFarm) {
  open(makeList(5));
  me()->level = 5;
  paper()->onFrontPageBtn(nullptr, 32);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKLevelOpenLayer::shared());
  gamekit::resetPopupManager();
  // On a friend's farm: nothing at all.
  open(makeList(5));
  me()->level = 6;
  visit(4242);
  paper()->onFrontPageBtn(nullptr, 32);
  EXPECT_EQ(gamekit::currentPopup(), paper());
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  // From level 6, no guard dogs, no mate event: the circus hub.
  paper()->onFrontPageBtn(nullptr, 32);
  seconds(0.5);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKNewCircusLayer::shared()->getPopup());
}

TEST_F(NewspaperPlayer, PicturesAndTheVisitedSellerDoNothingOnAFriendsFarm) {
  Newspaper* p = open(makeList(9));
  visit(200005);  // the seller of entry 5 (page 2, cell 3)
  tap(2);         // the promotion
  tap(4);         // the advert
  EXPECT_EQ(gamekit::currentPopup(), p);
  p->setCurrentPage(2);
  p->refreshNews();
  tap(3);
  EXPECT_EQ(gamekit::currentPopup(), p);
  EXPECT_EQ(TillKeep::TKGameController::shared()->getNeighbor()->gameuid, 200005);
}

TEST_F(NewspaperPlayer, RefreshWithoutTheMoneyOpensTheRechargeTab) {
  const struct {
    int coinAgo;  // 0: the coin refresh is used today
    int tab;
  } cases[] = {{86400, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coinAgo);
    me()->coin = 199;
    me()->points = 0;
    Newspaper* p = open(makeList(2));
    p->coinTime = TillKeep::CommUtil::secondNow() - c.coinAgo;
    p->refreshNews();
    p->onRefreshButtonClick(p->member("refreshBtn"), 32);
    EXPECT_EQ(gamekit::currentPopup(),
              static_cast<TillKeep::TKPopup*>(TillKeep::TKRechargeLayer::shared()));
    EXPECT_EQ(TillKeep::TKRechargeLayer::shared()->getCurrentTab(), c.tab);
    EXPECT_EQ(me()->coin, 199);
    EXPECT_TRUE(p->isRefreshOffered());
    gamekit::resetPopupManager();
  }
  // Cash refresh with the two-tap confirmation: the first tap only arms.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  me()->points = 5;
  Newspaper* p = open(makeList(2));
  p->coinTime = TillKeep::CommUtil::secondNow();
  p->refreshNews();
  p->onRefreshButtonClick(p->member("refreshBtn"), 32);
  EXPECT_EQ(me()->points, 5);
  EXPECT_EQ(gamekit::currentPopup(), p);
}

TEST_F(NewspaperPlayer, DealConfirmChecksStorageThenCash) {
  paper()->itemCnt = 3;
  Newspaper* p = open(makeList(5, 3600, 100507, 8));
  TKDailyDealItem* deal = p->dealEntry();
  const int materials = TillKeep::TKGameObjectManager::shared()->getSession()->getMaterialItemNum();
  me()->points = 7;
  // Room for four more: five do not fit.
  me()->materialMax = materials + 4;
  deal->okBuyGoods();
  ASSERT_EQ(gamekit::scrollingTexts().size(), 1u);
  const char* full =
      TillKeep::TKLocalization::sharedLocalization()->getRawText("materialStorageFullToClick");
  EXPECT_EQ(gamekit::scrollingTexts()[0], full != nullptr ? full : "materialStorageFullToClick");
  // Exactly room for five: on to the cash, which is short by one.
  me()->materialMax = materials + 5;
  deal->okBuyGoods();
  EXPECT_EQ(gamekit::scrollingTexts().size(), 1u);
  EXPECT_EQ(me()->points, 7);
  EXPECT_EQ(TillKeep::TKRechargeLayer::shared()->getCurrentTab(), 0);
}

// -- against the local game server ------------------------------------------------------

class NewspaperServer : public NewspaperTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    NewspaperTest::SetUp();
    if (HasFatalFailure()) return;
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    // The visited farm's fishponds are the fish controller's.
    TillKeep::TKFishController::shared()->reset();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    NewspaperTest::TearDown();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  CCDictionary* send(const std::string& name,
                     const std::function<void(TillKeep::TKNetCommand*)>& params) {
    gamekit::CommandReplies* replies = new gamekit::CommandReplies();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand(name);
    params(command);
    replies->attachTo(command);
    command->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return replies->answers > 0; }));
    CCDictionary* data = replies->last;
    CC_SAFE_RETAIN(data);
    replies->release();
    if (data != nullptr) data->autorelease();
    return data;
  }
  // The news stand's poll, read as the game controller reads it.
  void poll() {
    CCDictionary* data = send("mailbox/GetMailboxData", [](TillKeep::TKNetCommand*) {});
    ASSERT_NE(data, nullptr);
    TillKeep::TKGameController::shared()->parseNewspaperListData(data);
  }
  Newspaper* openFromStand() {
    Newspaper* p = paper();
    p->setNewsPaperList();
    manager()->showPopup(p, true, nullptr, nullptr, true);
    p->refreshNews();
    return p;
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  int savedConfirm = 1;
};

TEST_F(NewspaperServer, PaidCoinRefreshReopensOnPageOne) {
  ASSERT_TRUE(loginAndLoad("dev:paper-refresh", "paper-refresh-device"));
  poll();
  Newspaper* p = openFromStand();
  ASSERT_TRUE(p->isRefreshOffered());
  ASSERT_TRUE(p->isCoinRefresh());
  const int coins = me()->coin;
  ASSERT_GE(coins, 200);
  p->onRefreshButtonClick(p->member("refreshBtn"), 32);
  EXPECT_EQ(me()->coin, coins - 200);  // at once
  EXPECT_FALSE(p->isRefreshOffered());
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == p; }));
  EXPECT_EQ(p->getCurrentPage(), 1);
  EXPECT_TRUE(p->isRefreshOffered());
  EXPECT_EQ(me()->coin, coins - 200);
  EXPECT_FALSE(p->isCoinRefresh());  // the next one costs cash
  EXPECT_EQ(1, commandsSeen("mailbox/GetMailboxData") - 1);
  EXPECT_NE(lastBodyWith("useCoin").find("\"useCoin\":1"), std::string::npos);
}

TEST_F(NewspaperServer, TheDealIsBoughtOnceAndTheServerCountsWhatIsLeft) {
  ASSERT_TRUE(loginAndLoad("dev:paper-deal", "paper-deal-device"));
  me()->materialMax = 100000;
  me()->points = std::max(me()->points, 0);
  poll();
  Newspaper* p = openFromStand();
  ASSERT_NE(p->dealEntry(), nullptr);
  ASSERT_EQ(shownIn(3), kDeal);
  const int left = p->itemCnt;
  ASSERT_GE(left, 1);
  TKDailyDealItem* deal = p->dealEntry();
  const int price = TillKeep::CommUtil::toInt(deal->getLabel("discount_price")->getString());
  const int goods = TKDailyDealItem::dealGoods(deal->getDealId());
  const int count = TKDailyDealItem::dealCount(deal->getDealId());
  const int cash = me()->points;
  ASSERT_GE(cash, price) << "the seed player needs cash for the deal";
  const int held = session()->getItemCountInPackageById(std::to_string(goods));
  began(slotCentre(3));
  ended(slotCentre(3));
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  deal->okBuyGoods();
  EXPECT_EQ(me()->points, cash - price);
  EXPECT_EQ(session()->getItemCountInPackageById(std::to_string(goods)), held + count);
  ASSERT_TRUE(settled());
  EXPECT_EQ(p->itemCnt, left - 1);
  EXPECT_EQ(me()->points, cash - price);
  EXPECT_NE(lastBodyWith("BuyItemCommand").find("\"itemId\":\"" + std::to_string(deal->getDealId()) + "\""),
            std::string::npos);
}

// Each purchase closes the paper; the stand opens it again on the list the
// purchase's reply carried. Once the day's purchases are used the front
// page is back, the offer in the sale slot beside it.
TEST_F(NewspaperServer, BuyingOutTheDayBringsTheFrontPageBack) {
  ASSERT_TRUE(loginAndLoad("neighbour:ada", "paper-ada-buyout"));
  const int ada = me()->gameuid;
  ASSERT_NE(send("order/TradeCmd", [](TillKeep::TKNetCommand* c) {
              c->add("action", "sendTrade");
              c->add("dataid", "0");
              c->add("itemid", "320001");
              c->add("itemcnt", "3");
              c->add("price", "10");
              c->add("putAd", "0");
            }),
            nullptr);
  ASSERT_TRUE(loginAndLoad("dev:paper-buyout", "paper-buyout-device"));
  ASSERT_TRUE(server.setPlayer(me()->gameuid, "{\"points\":200}"));
  me()->points = 200;
  me()->materialMax = 100000;
  poll();
  Newspaper* p = openFromStand();
  const int left = p->itemCnt;
  ASSERT_GE(left, 1);
  int bought = 0;
  while (!p->frontPageShown() && bought <= left) {
    SCOPED_TRACE("purchase " + std::to_string(bought + 1));
    EXPECT_FALSE(visible("m_pFrontPage"));
    ASSERT_EQ(shownIn(3), kDeal);
    EXPECT_EQ(p->saleEntry(1)->getSellerId(), ada);  // right after the deal
    EXPECT_NE(shownIn(1), kHidden);
    expectNoBlankSaleEntry();
    began(slotCentre(3));
    ended(slotCentre(3));
    ASSERT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
    p->dealEntry()->okBuyGoods();
    ASSERT_TRUE(settled());
    ++bought;
    gamekit::resetPopupManager();
    p = openFromStand();
  }
  EXPECT_EQ(bought, left);
  EXPECT_EQ(p->itemCnt, 0);
  EXPECT_EQ(commandsSeen("BuyItemCommand"), left);
  EXPECT_TRUE(visible("m_pFrontPage"));
  EXPECT_EQ(shownIn(1), kHidden);
  EXPECT_EQ(shownIn(3), kHidden);
  EXPECT_NE(shownIn(2), kHidden);
  EXPECT_EQ(p->saleEntry(2)->getSellerId(), ada);
  expectNoBlankSaleEntry();
}

// Last: the visit builds the seller's farm in the model.
TEST_F(NewspaperServer, AFriendsOfferLeadsToTheSellersFarm) {
  ASSERT_TRUE(loginAndLoad("neighbour:ada", "paper-ada-device"));
  const int ada = me()->gameuid;
  CCDictionary* sold = send("order/TradeCmd", [](TillKeep::TKNetCommand* c) {
    c->add("action", "sendTrade");
    c->add("dataid", "0");
    c->add("itemid", "320001");
    c->add("itemcnt", "3");
    c->add("price", "10");
    c->add("putAd", "1");
  });
  ASSERT_NE(sold, nullptr);
  ASSERT_TRUE(loginAndLoad("dev:paper-reader", "paper-reader-device"));
  poll();
  ASSERT_NE(paper()->getNextNewsPaperList(), nullptr);
  Newspaper* p = openFromStand();
  // The deal and the offer right after it: one page, the offer in cell 1,
  // no blank entry beside the deal.
  EXPECT_EQ(p->getPageCount(), 1);
  EXPECT_TRUE(p->isDealOn());
  EXPECT_FALSE(p->frontPageShown());
  EXPECT_EQ(shownIn(3), kDeal);
  EXPECT_EQ(shownIn(2), kHidden);
  expectNoBlankSaleEntry();
  TKNewspaperItem* offer = p->saleEntry(1);
  EXPECT_NE(shownIn(1), kHidden);
  EXPECT_EQ(std::string(offer->getCount()->getString()), "3x");
  EXPECT_EQ(std::string(offer->getCoin()->getString()), "10");
  EXPECT_EQ(offer->getSellerId(), ada);
  began(slotCentre(1));
  ended(slotCentre(1));
  EXPECT_NE(gamekit::currentPopup(), p);
  ASSERT_TRUE(gamekit::pumpUntil([] {
    TillKeep::TKPlayer* n = TillKeep::TKGameController::shared()->getNeighbor();
    return n != nullptr && n->gameuid != 0;
  }));
  EXPECT_EQ(TillKeep::TKGameController::shared()->getNeighbor()->gameuid, ada);
}

}  // namespace

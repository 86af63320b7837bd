// The thank-you letter book with its real layouts against the local game
// server: the gift table and page numbers, opening on the cover or with the
// opening turn, turning pages with a finger (lifting, laying back, turning,
// the ends of the book, the lock during animations), and exchanging letters
// for a gift box: with enough letters after the confirmation, with too few
// by paying 3 cash per letter, refused by the server and given back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterItem.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/WarnProbe.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKThanksLetterItem;
using TillKeep::TKThanksLetterLayer;

// Drives the thank-you letter book through its real popup against a local game server that the
// fixture starts, logs into and stops for each test. SetUp clears the recharge, warn and confirm
// probes and the NPC's thank flag before the server starts, so no dialog or flag from an earlier
// test leaks in; TearDown closes popups, lets pending turns run out, purges the book and the
// session's letter data, then stops the server and resets the object manager. Helpers feed touches
// straight into the layer's touch handlers and pump 0.1 s frames so the book's timed turns finish.
// Tests read page numbers, labels, probes and the recorded exchange request body.
class LetterBook : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // A fatal failure in the base setup stops here, so no server or login is attempted on top of
    // it.
    if (HasFatalFailure()) return;
    gamekit::resetRechargeLayer();
    gamekit::resetWarnLayer();
    gamekit::resetConfirmLayer();
    // This flag picks where the book opens: set, it opens on the cover; cleared, it plays the
    // opening turn to spread 2, which is the default every test starts from.
    TillKeep::TKNpcManager::shared()->setGiveThankData(false);
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:letter-book", "letter-book-device"));
    // English texts are loaded so confirm messages hold readable names such as "Little box", which
    // the exchange test searches for.
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
  }
  void TearDown() override {
    // Popups are closed first, then ten 0.1 s frames let any running page turn end before the
    // book's popup is purged.
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    pump.step(10, 0.1);
    TKThanksLetterLayer::shared()->purgePopup();
    TillKeep::TKNpcManager::shared()->setGiveThankData(false);
    // The session may be missing if login failed in SetUp, so its gift reward and letters are only
    // cleared when it exists.
    if (session() != nullptr) {
      session()->setGiftCardReward(nullptr);
      session()->setThanksLetterData(nullptr);
    }
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  // Pumps frames until the network controller's request queue drains; false means pumpUntil gave
  // up first.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // The farm's letters and cash, on the server and on screen.
  void giveLetters(int letters, int cash) {
    // The server's farm is rewritten with the given letters (giftCard) and cash (points), e.g.
    // giveLetters(12, 4) sends {"giftCard":12,"points":4}; the client only sees the new values
    // after the fresh login below.
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"giftCard\":" + std::to_string(letters) +
                                                        ",\"points\":" + std::to_string(cash) +
                                                        "}"));
    ASSERT_TRUE(loginAndLoad("dev:letter-book", "letter-book-device"));
    ASSERT_EQ(player()->giftCard, letters);
    ASSERT_EQ(player()->points, cash);
  }
  TKThanksLetterLayer* open() {
    TKThanksLetterLayer* book = TKThanksLetterLayer::shared();
    // With the open effect off the popup stands at once, while the book's own opening turn still
    // runs.
    book->setOpenEffect(false);
    manager()->showPopup(book, true, nullptr, nullptr, true);
    return book;
  }
  // Opens the book and lets the opening turn end (spread 2).
  TKThanksLetterLayer* openOnSpread2() {
    TKThanksLetterLayer* book = open();
    // Fifteen 0.1 s frames give 1.5 s, enough for the opening turn to finish and unlock the book.
    pump.step(15, 0.1);
    return book;
  }
  std::string label(const char* name) {
    auto* l = dynamic_cast<CCLabelTTF*>(TKThanksLetterLayer::shared()->member(name));
    return l != nullptr ? l->getString() : "<none>";
  }
  CCPoint centreOf(const char* name) {
    CCNode* node = TKThanksLetterLayer::shared()->member(name);
    // The bounding box is in the parent's space, so its middle is converted through the parent
    // into world points.
    const CCRect box = node->boundingBox();
    return node->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
  }
  // A finger put down at `from`, moved by `dx`, and lifted (world points).
  void swipe(const CCPoint& from, float dx, bool lift = true) {
    TKThanksLetterLayer* book = TKThanksLetterLayer::shared();
    // Touch info takes window coordinates with y counted from the top, so the world y is flipped:
    // at height 768 a world y of 100 becomes 668.
    const float h = CCDirector::sharedDirector()->getWinSize().height;
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(1, from.x, h - from.y);
    book->ccTouchBegan(touch, nullptr);
    touch->setTouchInfo(1, from.x + dx, h - from.y);
    // With dx of 0 no move is sent, which turns begin and end into a plain tap.
    if (dx != 0) book->ccTouchMoved(touch, nullptr);
    // Without the lift the finger stays down and the page holds wherever the move left it.
    if (lift) book->ccTouchEnded(touch, nullptr);
    touch->release();
  }
  // Turns the book one spread forward with a finger (progress 0.7).
  void turnForward() {
    // Progress follows (|dx| - 50) / 150, as the camera test's -(50 + 0.35 * 150) shows: 155
    // points give 105 / 150 = 0.7.
    swipe(CCPoint(centreX() + 200, 384), -155);
    // One second of frames outlasts the 0.18 s + 0.4 s turn.
    pump.step(10, 0.1);
  }
  float centreX() { return CCDirector::sharedDirector()->getWinSize().width / 2; }
};

TEST_F(LetterBook, GiftTableFromTheFourDefinitions) {
  CCDictionary* table = TKThanksLetterLayer::buildGiftTable();
  ASSERT_EQ(table->count(), 4u);
  // Every field of the table is a string, so counts and types are compared as text.
  struct Row {
    int key;
    const char* name;
    const char* need;
    const char* reward;
    const char* type;
  } rows[] = {{0, "littlebox", "5", "230104-1,100020-1", "1"},
              {1, "mediumbox", "10", "230071-1,100020-3", "2"},
              {2, "bigbox", "20", "230070-1,100020-5", "3"},
              {3, "hugebox", "30", "230105-1,100020-10", "4"}};
  for (const Row& row : rows) {
    auto* entry = dynamic_cast<CCDictionary*>(table->objectForKey(row.key));
    ASSERT_NE(entry, nullptr) << row.key;
    EXPECT_STREQ(entry->valueForKey("name")->getCString(), row.name);
    EXPECT_STREQ(entry->valueForKey("needCnt")->getCString(), row.need);
    EXPECT_STREQ(entry->valueForKey("reward")->getCString(), row.reward);
    EXPECT_STREQ(entry->valueForKey("type")->getCString(), row.type);
  }
}

TEST_F(LetterBook, OpensOnTheCoverWhenLettersWaitElseTurnsToTheFirstGifts) {
  // Letters wait and the postman brought them: the cover spread.
  CCDictionary* inbox = CCDictionary::create();
  CCDictionary* sent = CCDictionary::create();
  sent->setObject(CCString::create("77"), "0");
  inbox->setObject(sent, "1000");
  session()->setThanksLetterData(inbox);
  TillKeep::TKNpcManager::shared()->setGiveThankData(true);
  TKThanksLetterLayer* book = open();
  ASSERT_EQ(gamekit::currentPopup(), book);
  // The page number counts spreads (4), while the labels count pages (6): spread n shows pages 2n
  // - 2 and 2n - 1, and the cover spread only page 1 on the right.
  EXPECT_EQ(book->getPageNumber(), 1);
  EXPECT_EQ(book->getPageCount(), 4);
  EXPECT_FALSE(book->member("pageLeft")->isVisible());
  EXPECT_TRUE(book->member("pageRight")->isVisible());
  EXPECT_EQ(label("pageNumR"), "- 1/6 -");
  TKThanksLetterItem* cover = book->getItem(1);
  EXPECT_TRUE(cover->getTrailerLayer()->isVisible());
  EXPECT_FALSE(cover->getNormalLayer()->isVisible());
  EXPECT_EQ(std::string(cover->getTotalInfoLabel()->getString()), "0/40");
  EXPECT_NE(cover->getTrailerLayer()->getChildByTag(100), nullptr);
  screenshot("letter_book_cover.png", 1024, 768);
  // The book is closed so it can be opened again with the flag cleared.
  gamekit::resetPopupManager();

  // Otherwise the cover lifts and the book opens on spread 2, locked meanwhile.
  TillKeep::TKNpcManager::shared()->setGiveThankData(false);
  open();
  // The page number already reads spread 2 while the opening turn still runs.
  EXPECT_TRUE(book->isTurning());
  EXPECT_EQ(book->getPageNumber(), 2);
  pump.step(15, 0.1);
  EXPECT_FALSE(book->isTurning());
  EXPECT_FALSE(book->isLocked());
  EXPECT_EQ(label("pageNumL"), "- 2/6 -");
  EXPECT_EQ(label("pageNumR"), "- 3/6 -");
  EXPECT_EQ(std::string(book->getItem(0)->getCountLabel()->getString()), "5");
  EXPECT_EQ(std::string(book->getItem(1)->getCountLabel()->getString()), "10");
  // Item 1 on spread 2 is the medium box: needs 10 letters, type 2, and its cash label shows the 3
  // per missing letter.
  EXPECT_EQ(book->getItem(1)->getGiftType(), 2);
  EXPECT_EQ(std::string(book->getItem(1)->getPointCntLabel()->getString()), "3x");
  screenshot("letter_book_spread2.png", 1024, 768);
}

TEST_F(LetterBook, FingerTurnsLayBackAndStopAtTheEnds) {
  TKThanksLetterLayer* book = openOnSpread2();
  const CCPoint right(centreX() + 200, 384);
  const CCPoint left(centreX() - 200, 384);

  // Progress 0.5 lifts the page and lays it back over 0.25 s.
  swipe(right, -125);
  EXPECT_TRUE(book->isLocked());
  EXPECT_FALSE(dynamic_cast<CCControlButton*>(book->member("closeBtn"))->isEnabled());
  pump.step(2, 0.1);
  EXPECT_TRUE(book->isLocked());
  pump.step(2, 0.1);
  EXPECT_FALSE(book->isLocked());
  EXPECT_EQ(book->getPageNumber(), 2);
  EXPECT_TRUE(dynamic_cast<CCControlButton*>(book->member("closeBtn"))->isEnabled());

  // Progress 0.7 turns the page (0.18 s + 0.4 s) and advances by one.
  swipe(right, -155);
  // A turn counts the new spread at once; the seven frames after it (0.7 s) outlast the 0.58 s
  // animation.
  EXPECT_EQ(book->getPageNumber(), 3);
  EXPECT_TRUE(book->isLocked());
  swipe(left, 200);  // ignored while locked
  EXPECT_EQ(book->getPageNumber(), 3);
  pump.step(7, 0.1);
  EXPECT_FALSE(book->isLocked());
  EXPECT_EQ(label("pageNumL"), "- 4/6 -");
  EXPECT_EQ(label("pageNumR"), "- 5/6 -");

  turnForward();
  EXPECT_EQ(book->getPageNumber(), 4);
  EXPECT_TRUE(book->member("pageLeft")->isVisible());
  EXPECT_FALSE(book->member("pageRight")->isVisible());
  EXPECT_TRUE(book->getItem(0)->getTrailerLayer()->isVisible());
  // The last spread turns no further forward.
  swipe(right, -300);
  pump.step(10, 0.1);
  EXPECT_EQ(book->getPageNumber(), 4);

  // Backward to the cover, and no further.
  for (int expected : {3, 2, 1}) {
    // A right-moving finger on the left page turns backward; 155 points again mean progress 0.7.
    swipe(left, 155);
    pump.step(10, 0.1);
    EXPECT_EQ(book->getPageNumber(), expected);
  }
  EXPECT_FALSE(book->member("pageLeft")->isVisible());
  swipe(left, 300);
  pump.step(10, 0.1);
  EXPECT_EQ(book->getPageNumber(), 1);
}

TEST_F(LetterBook, DragPagePlacesTheCameraOnTheOrbit) {
  TKThanksLetterLayer* book = openOnSpread2();
  const CCPoint right(centreX() + 200, 384);
  // The finger stays down at progress 0.35, so the right helper page is held mid-turn.
  swipe(right, -(50 + 0.35f * 150), false);
  CCNode* page = book->member("assistPageRight");
  float ex = 0, ey = 0, ez = 0;
  page->getCamera()->getEyeXYZ(&ex, &ey, &ez);
  float x = 0, y = 0, z = 0;
  TKThanksLetterLayer::orbitEye(0.35f, 0, 90, 0, 0, &x, &y, &z);
  EXPECT_NEAR(ex, x, 0.01);
  EXPECT_NEAR(ey, y, 0.01);
  EXPECT_NEAR(ez, z, 0.01);
  // At 0.35 of a quarter turn: 31.5 degrees off the page's normal.
  EXPECT_NEAR(ex / CCCamera::getZEye(), std::sin(31.5 * 3.14159265 / 180), 1e-4);
  // An engine orbit camera ends at the same eye.
  CCNode* probe = CCNode::create();
  CCOrbitCamera* orbit = CCOrbitCamera::create(1.0f, 1, 0, 0, 90, 0, 0);
  orbit->startWithTarget(probe);
  // A one-second orbit updated at 0.35 samples the same point of the sweep; only x and z are
  // compared.
  orbit->update(0.35f);
  float px = 0, py = 0, pz = 0;
  probe->getCamera()->getEyeXYZ(&px, &py, &pz);
  EXPECT_NEAR(px, x, 0.01);
  EXPECT_NEAR(pz, z, 0.01);
  screenshot("letter_book_lifted.png", 1024, 768);
}

TEST_F(LetterBook, ShortTapExchangesEnoughLettersAfterConfirmation) {
  // Twelve letters cover the 5-letter little box, leaving 12 - 5 = 7 with no cash used.
  giveLetters(12, 4);
  TKThanksLetterLayer* book = openOnSpread2();
  // A wobble under 20 points neither lifts a page nor clears the press:
  // lifting the finger clicks the little box.
  swipe(centreOf("pageLeft"), 12);
  EXPECT_EQ(book->getPageNumber(), 2);
  ASSERT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  EXPECT_NE(gamekit::confirmState().info.find("5"), std::string::npos) << gamekit::confirmState().info;
  EXPECT_NE(gamekit::confirmState().info.find("Little box"), std::string::npos);
  ASSERT_TRUE(gamekit::pressConfirmOk());
  // The client takes the letters before the server answers.
  EXPECT_EQ(player()->giftCard, 7);  // taken at once
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("exchangeGift");
  EXPECT_NE(body.find("\"count\":7"), std::string::npos) << body;
  EXPECT_NE(body.find("\"useCash\":0"), std::string::npos) << body;
  // The request names the box by its type, 1 for the little box, not by the item's index 0.
  EXPECT_NE(body.find("\"giftIndex\":1"), std::string::npos) << body;
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getGiftCardReward() != nullptr; }));
  CCDictionary* gift = session()->getGiftCardReward();
  ASSERT_EQ(gift->count(), 1u);
  EXPECT_TRUE(gift->objectForKey("230104") != nullptr || gift->objectForKey("points") != nullptr);
  EXPECT_EQ(player()->giftCard, 7);
  EXPECT_EQ(player()->points, 4);

  // A second exchange while the gift waits is refused on screen.
  gamekit::resetPopupManager();
  openOnSpread2();
  swipe(centreOf("pageLeft"), 0);
  EXPECT_EQ(gamekit::currentPopup(), book);
  ASSERT_NE(TillKeep::TKShowScrollingText::getCurrent(), nullptr);
  EXPECT_EQ(commandsSeen("ThanksLetterCmd"), 1);
}

TEST_F(LetterBook, MissingLettersCostThreeCashEach) {
  // The medium box needs 10 letters; 7 leave 3 missing at 3 cash each, so 9 of the 10 cash go and
  // 1 remains.
  giveLetters(7, 10);
  TKThanksLetterLayer* book = openOnSpread2();
  TKThanksLetterItem* medium = book->getItem(1);
  EXPECT_EQ(medium->getCountLabel()->getColor().r, 255);
  EXPECT_EQ(medium->getCountLabel()->getColor().g, 0);  // red: too few letters
  swipe(centreOf("pageRight"), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("100036"), "3");
  // The buy button spends the letters and cash at once, before the request goes out.
  medium->warnOkback();  // the shortage dialog's buy button
  EXPECT_EQ(player()->points, 1);
  EXPECT_EQ(player()->giftCard, 0);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("exchangeGift");
  EXPECT_NE(body.find("\"count\":0"), std::string::npos) << body;
  EXPECT_NE(body.find("\"useCash\":1"), std::string::npos) << body;
  EXPECT_NE(body.find("\"giftIndex\":2"), std::string::npos) << body;
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getGiftCardReward() != nullptr; }));
  EXPECT_EQ(player()->points, 1);
}

TEST_F(LetterBook, TooLittleCashOpensTheRechargeAndTakesNothing) {
  // Eight cash are short of the 9 needed, so the buy button opens the recharge and nothing is
  // spent or sent.
  giveLetters(7, 8);
  TKThanksLetterLayer* book = openOnSpread2();
  swipe(centreOf("pageRight"), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  book->getItem(1)->warnOkback();
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(player()->points, 8);
  EXPECT_EQ(player()->giftCard, 7);
  EXPECT_EQ(commandsSeen("ThanksLetterCmd"), 0);
}

TEST_F(LetterBook, AnExchangeTheServerRefusesGivesLettersAndCashBack) {
  giveLetters(7, 10);
  // The server holds fewer letters than the screen shows: it refuses the box
  // (too little cash for the letters it misses).
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"giftCard\":0,\"points\":10}"));
  TKThanksLetterLayer* book = openOnSpread2();
  swipe(centreOf("pageRight"), 0);
  book->getItem(1)->warnOkback();
  EXPECT_EQ(player()->points, 1);
  EXPECT_EQ(player()->giftCard, 0);
  ASSERT_TRUE(settled());
  // The refusal restores the client's cash and letters to their values before the exchange.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 10; }));
  EXPECT_EQ(player()->giftCard, 7);
  EXPECT_EQ(session()->getGiftCardReward(), nullptr);
}

TEST_F(LetterBook, CoverAndEndPagesClickNothing) {
  // Forty letters fill the cover's count to 40/40.
  giveLetters(40, 0);
  CCDictionary* inbox = CCDictionary::create();
  inbox->setObject(CCDictionary::create(), "1");
  inbox->setObject(CCDictionary::create(), "2");
  session()->setThanksLetterData(inbox);
  TillKeep::TKNpcManager::shared()->setGiveThankData(true);
  TKThanksLetterLayer* book = open();
  EXPECT_EQ(std::string(book->getItem(1)->getTotalInfoLabel()->getString()), "40/40");
  swipe(centreOf("pageRight"), 0);
  // A tap on the cover spread leaves the newspaper cell at scale 1 and opens neither a warning nor
  // a confirmation.
  EXPECT_FLOAT_EQ(book->member("newspaperCell2")->getScale(), 1.0f);
  EXPECT_EQ(gamekit::currentPopup(), book);
  EXPECT_TRUE(gamekit::warnShows().empty());
  EXPECT_EQ(gamekit::confirmState().hasOk, false);
}

}  // namespace

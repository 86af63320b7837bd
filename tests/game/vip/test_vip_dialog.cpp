// The VIP dialog against the local game server: the tab a player without
// and with VIP sees, the cards (discounts, purchases left, store prices,
// rows), buying a card with and without the warning, a refused purchase
// undone, the daily box opened with the screen's guess and then the
// server's answer, the last box of the day, a refused opening undone, the
// function rows and the VIP service building that opens the dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Support/Channel/TKLocalStore.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Vip/TKColumn3CardCell.h"
#include "View/Dlg/Vip/TKColumn3InfoCell.h"
#include "View/Dlg/Vip/TKVipCardCell.h"
#include "View/Dlg/Vip/TKVipDlg.h"
#include "View/Dlg/Vip/TKVipInfoCell.h"
#include "View/Dlg/Vip/TKVipRewardCell.h"
#include "View/Dlg/Vip/TKVipWarn.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKGameVip;
using TillKeep::TKVipCardCell;
using TillKeep::TKVipCardData;
using TillKeep::TKVipDlg;
using TillKeep::TKVipWarn;

const int kTrial = 951001;      // 3 days, 8 cash (10 before the discount), once
const int kWeek = 951002;       // 7 days, 30 cash
// priceTier picks the store price: tier 1 shows 9.99, tier 2 shows 19.99, and in the card test any
// tier past 2 shows 99.9.
const int kStoreMonth = 951006;  // store price tier 1
const int kStoreYear = 951007;   // store price tier 2

// SetUp resets the recharge probe, saves and zeroes the cash confirmation, turns the purchase
// warning back on, clears search paths, and starts the controllable local server before logging
// in. The login needs that server. The fixture also requires the configuration's seven cards.
// TearDown pumps frames before purging the shared popups, then restores the saved settings and
// stops the server.
class VipDialog : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // Returning on a fatal failure keeps the setup from starting a server and logging in after the
    // base setup already failed.
    if (HasFatalFailure()) return;
    gamekit::resetRechargeLayer();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    TillKeep::TKStaticData::shared()->setVipInt("vipBuyNotTip", 0);
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:vip-player", "vip-device"));
    ASSERT_NE(vip(), nullptr);
    ASSERT_EQ(vip()->getCardDataList()->count(), 7u) << "the configuration's cards";
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    if (TKVipWarn::hasShared()) TKVipWarn::shared()->purgePopup();
    if (TKVipDlg::hasShared()) TKVipDlg::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    TillKeep::TKStaticData::shared()->setVipInt("vipBuyNotTip", 0);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  TKGameVip* vip() { return session()->vip; }
  // Sets the client's cash and, through the server's control, the server's cash to the same value.
  // A different serverCash lets the server refuse a purchase the client believes it can afford.
  // For example, setCash(50, 0) sends {"points":0}.
  void setCash(int cash, int serverCash = -1) {
    player()->points = cash;
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":" +
                                                        std::to_string(serverCash < 0 ? cash : serverCash) +
                                                        "}"));
  }
  // With the open effect off, the dialog is in place at once, without animation frames.
  TKVipDlg* open() {
    TKVipDlg* dlg = TKVipDlg::shared();
    dlg->setOpenEffect(false);
    manager()->showPopup(dlg, true, nullptr, nullptr, true);
    return dlg;
  }
  // Pumps frames until the network controller has no queued request and returns pumpUntil's
  // result.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  std::string labelOf(CCNode* node) {
    auto* label = dynamic_cast<CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "<none>";
  }
  std::string dlgLabel(const std::string& name) { return labelOf(TKVipDlg::shared()->member(name)); }
  bool visible(CCNode* node) { return node != nullptr && node->isVisible(); }
  static std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  // The index is taken from the current card list, which shrinks when a card's limit is reached,
  // so the same card can move between calls; -1 means the card is not listed.
  int indexOfCard(int cardId) {
    CCArray* cards = vip()->getCardDataList();
    for (unsigned int i = 0; i < cards->count(); ++i) {
      if (static_cast<TKVipCardData*>(cards->objectAtIndex(i))->cardId == cardId) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  /// The card cell showing `cardId` in the open card tab.
  TKVipCardCell* cardCell(int cardId) {
    // Rows hold three cards, so index 6 sits in row 2 under tag 100 + 6 % 3 = 100.
    const int index = indexOfCard(cardId);
    if (index < 0 || TKVipDlg::shared()->getCardTable() == nullptr) return nullptr;
    CCTableView* table = TKVipDlg::shared()->getCardTable()->getTableView();
    auto* row = dynamic_cast<TillKeep::TKColumn3CardCell*>(table->cellAtIndex(index / 3));
    // cellAtIndex returns null for rows the table has not made, so a row is built and drawn the
    // same way the list would draw it.
    if (row == nullptr) {
      // Below the visible rows: the row as the list would draw it.
      row = TillKeep::TKColumn3CardCell::create();
      offscreenRows.emplace_back(row);
      // The retain keeps the row and its cell alive after the pool drains; offscreenRows releases
      // it when the fixture is destroyed.
      row->retain();
      row->drawCell(index / 3);
    }
    return dynamic_cast<TKVipCardCell*>(row->getChildByTag(100 + index % 3));
  }
  /// Buys `cardId` for cash through the card tab with the warning off.
  void buyAtOnce(int cardId) {
    // Turning the warning off makes a tap buy straight away. The card tab is selected explicitly
    // because a VIP opens on the box tab.
    TillKeep::TKStaticData::shared()->setVipInt("vipBuyNotTip", 1);
    open()->onTabBtn1Click(nullptr, 0);
    TKVipCardCell* cell = cardCell(cardId);
    ASSERT_NE(cell, nullptr);
    cell->onImageBtnClick(nullptr, 0);
    ASSERT_TRUE(settled());
  }
  static bool shows(CCSprite* sprite, const char* frameName) {
    CCSpriteFrame* frame =
        TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(frameName);
    // False when the sprite is null or no frame exists under that name.
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
  }

  int savedConfirm = 1;
  // Deleter for offscreenRows: it releases the reference taken by the retain in cardCell.
  struct Released {
    void operator()(CCObject* object) const { object->release(); }
  };
  std::vector<std::unique_ptr<CCObject, Released>> offscreenRows;
};

TEST_F(VipDialog, WithoutVipTheCardTabOpensWithTheNotice) {
  TKVipDlg* dlg = open();
  ASSERT_EQ(gamekit::currentPopup(), dlg);
  // Without VIP the dialog opens on tab 1. The notice replaces the box controls, and seven cards
  // at three a row make three rows.
  EXPECT_EQ(dlg->getCurrentTab(), 1);
  EXPECT_TRUE(visible(dlg->member("contentLayer1")));
  EXPECT_FALSE(visible(dlg->member("contentLayer3")));
  EXPECT_TRUE(visible(dlg->member("unVipLb")));
  EXPECT_EQ(dlgLabel("unVipLb"), text("errorCode1301"));
  EXPECT_FALSE(visible(dlg->member("greenBigBtnLayer")));
  EXPECT_FALSE(visible(dlg->member("openNumTF")));
  EXPECT_EQ(dlgLabel("titleTF"), text("vipCard6"));
  ASSERT_NE(dlg->getCardTable(), nullptr);
  EXPECT_EQ(dlg->getCardTable()->getRowCount(), 3) << "seven cards make three rows";
  pump.step(20, 1.0 / 60);
  screenshot("vip_cards.png", 1024, 768);
}

TEST_F(VipDialog, CardsShowDiscountsPurchasesLeftAndStorePrices) {
  open();
  TKVipCardCell* trial = cardCell(kTrial);
  ASSERT_NE(trial, nullptr);
  // The trial card uses the discount layout (8 now, 10 before) plus a limit line. The week card
  // uses the plain price with a cash icon. Store cards show their price with the dollar sprite in
  // place of the cash icon.
  EXPECT_TRUE(visible(trial->member("specBuyNode")));
  EXPECT_FALSE(visible(trial->member("buyNode")));
  EXPECT_TRUE(visible(trial->member("specTipSp")));
  EXPECT_EQ(labelOf(trial->member("specCurBuyTF")), "8");
  EXPECT_EQ(labelOf(trial->member("specRawBuyTF")), "10");
  EXPECT_TRUE(visible(trial->member("maxBuyTF")));
  EXPECT_EQ(labelOf(trial->member("maxBuyTF")),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("vipCard8", "1"));
  EXPECT_EQ(labelOf(trial->member("dayTF")),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("vipCardTitle4", "3"));

  TKVipCardCell* week = cardCell(kWeek);
  ASSERT_NE(week, nullptr);
  EXPECT_FALSE(visible(week->member("specBuyNode")));
  EXPECT_TRUE(visible(week->member("buyNode")));
  EXPECT_EQ(labelOf(week->member("buyTF")), "30");
  EXPECT_FALSE(visible(week->member("maxBuyTF"))) << "no purchase limit";
  EXPECT_TRUE(visible(week->member("costiconSp")));

  const struct {
    int card;
    const char* price;
  } stores[] = {{kStoreMonth, "9.99"}, {kStoreYear, "19.99"}};
  for (const auto& c : stores) {
    SCOPED_TRACE(c.card);
    TKVipCardCell* cell = cardCell(c.card);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(labelOf(cell->member("buyTF")), c.price);
    EXPECT_TRUE(visible(cell->member("dollarSp")));
    EXPECT_FALSE(visible(cell->member("costiconSp")));
  }
  // A price tier past 2 shows the highest store price.
  auto* card = static_cast<TKVipCardData*>(vip()->getCardDataList()->objectAtIndex(
      static_cast<unsigned int>(indexOfCard(kStoreYear))));
  // Raising the tier and redrawing the cell is enough to change the shown price. The command check
  // afterwards shows that drawing cards sends nothing.
  card->priceTier = 5;
  cardCell(kStoreYear)->drawCell(indexOfCard(kStoreYear));
  EXPECT_EQ(labelOf(cardCell(kStoreYear)->member("buyTF")), "99.9");
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("VipCardCmd"), 0);
}

// The node's box on the screen.
CCRect screenBox(CCNode* node) {
  const CCPoint a = node->convertToWorldSpace(CCPointZero);
  const CCPoint b = node->convertToWorldSpace(CCPoint(node->getContentSize().width,
                                                  node->getContentSize().height));
  // min and abs keep the box's size non-negative even if the node's transform flips an axis.
  return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A card's texts stand inside its frame, clear of the frame's border (the
// purchases-left line used to sit on the bottom edge), and the line of
// purchases left stays under the price.
TEST_F(VipDialog, ACardsTextsStayInsideItsFrame) {
  open();
  pump.step(5, 1.0 / 60);
  for (int card : {kTrial, kWeek, kStoreMonth}) {
    SCOPED_TRACE(card);
    TKVipCardCell* cell = cardCell(card);
    ASSERT_NE(cell, nullptr);
    const CCRect frame = screenBox(cell->member("imageBtn1"));
    // The border scales with the frame's height: a frame 340 high gives 16.
    const float border = 8 * frame.size.height / 170;  // the frame's border at this scale
    for (const char* name : {"dayTF", "maxBuyTF", "specCurBuyTF", "specRawBuyTF", "buyTF"}) {
      SCOPED_TRACE(name);
      const CCRect text = screenBox(cell->member(name));
      EXPECT_GE(text.getMinY(), frame.getMinY() + border);
      EXPECT_LE(text.getMaxY(), frame.getMaxY() - border);
      EXPECT_GE(text.getMinX(), frame.getMinX());
      EXPECT_LE(text.getMaxX(), frame.getMaxX());
    }
    // Allows four units of overlap between the limit line and the price.
    EXPECT_LE(screenBox(cell->member("maxBuyTF")).getMaxY(),
              screenBox(cell->member("specCurBuyTF")).getMinY() + 4);
  }
}

// The payment sheet of a player who always pays.
class PayingPlayer : public TillKeep::TKLocalStore::Sheet {
 public:
  // Records the question text and calls the pay selector at once; the cancel selector is never
  // called.
  void ask(const std::string& text, CCObject* target, SEL_CallFunc pay, SEL_CallFunc) override {
    asked = text;
    (target->*pay)();
  }
  std::string asked;
};

// A store-priced card is bought through the store, not for cash: the server
// gives its days once the payment report is verified, and the answer brings
// the new VIP time; a store purchase the player cancels gives nothing.
TEST_F(VipDialog, AStoreCardIsBoughtThroughTheStoreAndItsDaysComeFromTheServer) {
  PayingPlayer payer;
  TillKeep::TKLocalStore::shared()->setSheet(&payer);
  setCash(500);
  const int endBefore = vip()->getUserData()->vipEndTime;
  open()->onTabBtn1Click(nullptr, 0);
  TKVipCardCell* cell = cardCell(kStoreMonth);
  ASSERT_NE(cell, nullptr);
  cell->onImageBtnClick(nullptr, 0);
  // A store card spends no cash; the payment goes out as one UpayCmd and no VipCardCmd.
  EXPECT_EQ(player()->points, 500);  // no cash is spent
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("UpayCmd") == 1; }));
  ASSERT_TRUE(settled());
  TillKeep::TKLocalStore::shared()->setSheet(nullptr);
  EXPECT_EQ(payer.asked, "Pay 9.99 for a VIP card?");
  EXPECT_EQ(commandsSeen("VipCardCmd"), 0);
  EXPECT_EQ(player()->points, 500);
  const int now = TillKeep::CommUtil::getCurrentTime();
  // The new end is at least 30 days past the later of the old end and now, with 120 s of slack.
  // For a player without VIP this is now + 2592000 - 120.
  EXPECT_GE(vip()->getUserData()->vipEndTime, std::max(endBefore, now) + 30 * 86400 - 120);
  EXPECT_TRUE(vip()->isVip());
  // The next login shows the same VIP time: the server kept it.
  const int end = vip()->getUserData()->vipEndTime;
  // Logging in again reloads from the server, so the same end time and a purchase count of 1 show
  // the server kept them.
  ASSERT_TRUE(loginAndLoad("dev:vip-player", "vip-device"));
  EXPECT_EQ(vip()->getUserData()->vipEndTime, end);
  EXPECT_EQ(vip()->getUserData()->getBuyCardCnt(kStoreMonth), 1);
}

TEST_F(VipDialog, ALastRowShowsOnlyItsCardsAlsoWhenReused) {
  TKVipDlg* dlg = open();
  CCTableView* table = dlg->getCardTable()->getTableView();
  // Tables reuse cells. Drawing the one-card last row into the full first row must hide the
  // columns tagged 101 and 102 that remain from the earlier drawing.
  auto* full = dynamic_cast<TillKeep::TKColumn3CardCell*>(table->cellAtIndex(0));
  ASSERT_NE(full, nullptr);
  full->drawCell(2);  // the row of the seventh card: one card
  ASSERT_NE(full->getChildByTag(100), nullptr);
  EXPECT_TRUE(full->getChildByTag(100)->isVisible());
  for (int tag : {101, 102}) {
    CCNode* column = full->getChildByTag(tag);
    EXPECT_TRUE(column == nullptr || !column->isVisible()) << tag;
  }
}

TEST_F(VipDialog, TheWarningCancelsBackToTheDialogAndOkBuysAndStopsWarning) {
  setCash(100);
  open();
  cardCell(kWeek)->onImageBtnClick(nullptr, 0);
  ASSERT_EQ(gamekit::currentPopup(), TKVipWarn::shared());
  // The warning text carries the price and the days, 30 and 7, and its don't-warn box starts
  // checked.
  EXPECT_EQ(labelOf(TKVipWarn::shared()->getTipInfoLb()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("vipCardTitle8", "30", "7"));
  EXPECT_TRUE(TKVipWarn::shared()->getDontTip());
  EXPECT_TRUE(visible(TKVipWarn::shared()->getOKSprite()));
  // Cancel: back to the VIP dialog, nothing bought.
  TKVipWarn::shared()->onCloseClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), TKVipDlg::shared());
  EXPECT_EQ(player()->points, 100);

  cardCell(kWeek)->onImageBtnClick(nullptr, 0);
  ASSERT_EQ(gamekit::currentPopup(), TKVipWarn::shared());
  TKVipWarn::shared()->onOkClick(nullptr, 0);
  // OK spends before the server answers (100 - 30 = 70), records the purchase, stores vipBuyNotTip
  // as 1 and does not bring the dialog back.
  EXPECT_EQ(player()->points, 70) << "spent at once";
  EXPECT_EQ(vip()->getUserData()->getBuyCardCnt(kWeek), 1);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getVipInt("vipBuyNotTip", 0), 1);
  EXPECT_NE(gamekit::currentPopup(), TKVipDlg::shared()) << "the dialog is not shown again";
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("VipCardCmd"), 1);
  EXPECT_NE(lastBodyWith("VipCardCmd").find(
                R"("action":"buyCard","cardId":951002,"cash":30)"),
            std::string::npos)
      << lastBodyWith("VipCardCmd");
  // The answer's record: a week of VIP from the server's clock.
  EXPECT_TRUE(vip()->isVip());
  // VIP time comes from the server's answer, a week from the server's clock, checked to within a
  // minute.
  const int left = vip()->getUserData()->vipEndTime - TillKeep::CommUtil::getCurrentTime();
  EXPECT_NEAR(left, 7 * 86400, 60);
  // The purchase record is card id and count joined by "|".
  EXPECT_EQ(vip()->getUserData()->buyCardText, "951002|1");
  EXPECT_EQ(player()->points, 70);
  EXPECT_EQ(player()->isVip, 1);

  // The next tap buys at once and closes the dialog.
  open()->onTabBtn1Click(nullptr, 0);
  // With the warning now off, the tap buys at once and closes the dialog, bringing the purchase
  // count to 2.
  cardCell(kWeek)->onImageBtnClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(player()->points, 40);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("VipCardCmd"), 2);
  EXPECT_EQ(vip()->getUserData()->buyCardText, "951002|2");
}

TEST_F(VipDialog, TooLittleCashOpensTheRechargeDialogAndSendsNothing) {
  // 29 cash is below the week card's 30: the recharge dialog opens once, and no warning, spending
  // or command follows.
  setCash(29);
  open();
  cardCell(kWeek)->onImageBtnClick(nullptr, 0);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_FALSE(TKVipWarn::hasShared() && gamekit::currentPopup() == TKVipWarn::shared());
  EXPECT_EQ(player()->points, 29);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("VipCardCmd"), 0);
}

TEST_F(VipDialog, ACardWhoseLimitIsReachedLeavesTheList) {
  setCash(100);
  // The trial's single allowed purchase costs 8 (100 - 8 = 92). Reaching its limit removes it from
  // the list, and six cards make two rows.
  buyAtOnce(kTrial);
  EXPECT_EQ(player()->points, 92);
  TKVipDlg* dlg = open();
  dlg->onTabBtn1Click(nullptr, 0);
  EXPECT_EQ(indexOfCard(kTrial), -1);
  EXPECT_EQ(dlg->getCardTable()->getRowCount(), 2) << "six cards make two rows";
}

TEST_F(VipDialog, ARefusedPurchaseIsUndone) {
  // The server's cash is gone meanwhile; the client still shows 50.
  setCash(50, 0);
  TillKeep::TKStaticData::shared()->setVipInt("vipBuyNotTip", 1);
  open();
  cardCell(kWeek)->onImageBtnClick(nullptr, 0);
  EXPECT_EQ(player()->points, 20);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 50; }));
  EXPECT_EQ(vip()->getUserData()->getBuyCardCnt(kWeek), 0);
  EXPECT_FALSE(vip()->isVip());
}

class VipBox : public VipDialog {
 protected:
  // Buys a week card without the warning (230 - 30 = 200), so every box test starts as a VIP with
  // 200 cash. The popup stack is then reset.
  void SetUp() override {
    VipDialog::SetUp();
    if (HasFatalFailure()) return;
    setCash(230);
    buyAtOnce(kWeek);  // 200 cash left
    ASSERT_TRUE(vip()->isVip());
    gamekit::resetPopupManager();
  }
  TillKeep::TKConfirmButton* again() { return TKVipDlg::shared()->getAgainBtn(); }
};

TEST_F(VipBox, AVipOpensOnTheBoxTabAndABoxPaysAfterTheAnswer) {
  // A display name matching "null" in any letter case is replaced by the gameuid in the player's
  // own reward entry.
  player()->displayName = "nULl";
  const int coins = player()->coin;
  TKVipDlg* dlg = open();
  // A VIP opens on the box tab, showing 0 of 5 boxes, a box price of 10 and experience of 0 out of
  // 30.
  EXPECT_EQ(dlg->getCurrentTab(), 3);
  EXPECT_FALSE(visible(dlg->member("unVipLb")));
  EXPECT_TRUE(visible(dlg->member("greenBigBtnLayer")));
  EXPECT_EQ(dlgLabel("openNumTF"), "0/5");
  EXPECT_EQ(dlgLabel("cashNumTF"), "X10");
  EXPECT_EQ(dlgLabel("caressprogressTTF"), "0/30");
  EXPECT_EQ(dlgLabel("m_charmLevel"), "0");
  ASSERT_TRUE(again()->isEnabled());
  const unsigned int entries = vip()->getFriendDataList()->count();

  // Before the answer, the box price of 10 is spent (200 to 190). Slot 0 is shown as 10 cash, one
  // use and 3 experience are counted, and the button is disabled while the reward is on show. The
  // player's own entry is put first in the list.
  dlg->onConfirmButtonClick(again(), 0);
  // The screen's guess: price spent, slot 0 (10 cash) shown, one use.
  EXPECT_EQ(player()->points, 190);
  EXPECT_TRUE(dlg->isRewardShowing());
  EXPECT_EQ(dlg->getShownReward(), "100020");
  EXPECT_EQ(dlg->getShownRewardCount(), 10);
  EXPECT_EQ(dlgLabel("rewardNumLb"), "x10");
  EXPECT_EQ(dlgLabel("openNumTF"), "1/5");
  EXPECT_EQ(dlgLabel("caressprogressTTF"), "3/30");
  EXPECT_FALSE(again()->isEnabled());
  EXPECT_TRUE(visible(dlg->member("rainbow")));
  ASSERT_EQ(vip()->getFriendDataList()->count(), entries + 1);
  auto* own = static_cast<TillKeep::TKVipFriendRewardData*>(
      vip()->getFriendDataList()->objectAtIndex(0));
  EXPECT_EQ(own->entryText, "7");
  EXPECT_EQ(own->friendName, std::to_string(player()->gameuid)) << "\"null\" shows the id";
  EXPECT_EQ(own->rewardIcon, "100020");
  pump.step(20, 1.0 / 60);
  screenshot("vip_box_open.png", 1024, 768);

  ASSERT_TRUE(settled());
  // The body reports the reward shown, the price and the slot index.
  EXPECT_NE(lastBodyWith("openBox").find(
                R"("action":"openBox","reward":"100020:10","cash":10,"rewardIdx":0)"),
            std::string::npos)
      << lastBodyWith("openBox");
  // The server paid the reward: 10 cash back.
  EXPECT_EQ(player()->points, 200);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(vip()->getFuncUsed(3), 1);
  EXPECT_EQ(vip()->getUserData()->vipExp, 3);

  // Collecting returns the panel to closed and arms the button again.
  dlg->ongetRwardActionClick(nullptr, 0);
  EXPECT_FALSE(dlg->isRewardShowing());
  EXPECT_FALSE(visible(dlg->member("rewardLayer")));
  EXPECT_TRUE(visible(dlg->member("closeBoxSp")));
  EXPECT_TRUE(again()->isEnabled());
  EXPECT_EQ(player()->points, 200) << "the flight credits nothing more";
}

TEST_F(VipBox, TheLastBoxOfTheDayLeavesTheButtonDisabled) {
  // The "function|uses" text gives function 3 four uses, so the next box is the fifth of five.
  vip()->getUserData()->funcUseText = "3|4";
  TKVipDlg* dlg = open();
  EXPECT_EQ(dlgLabel("openNumTF"), "4/5");
  dlg->onConfirmButtonClick(again(), 0);
  EXPECT_EQ(dlgLabel("openNumTF"), "5/5");
  EXPECT_TRUE(dlg->isBoxUsedUp());
  // Slot 4 of five pairs: one blue ticket.
  EXPECT_EQ(dlg->getShownReward(), "100026");
  // After the last box, collecting leaves the button disabled, and another tap spends nothing.
  // Only the setup's card purchase and this one box reach the server as VipCardCmd.
  dlg->ongetRwardActionClick(nullptr, 0);
  EXPECT_FALSE(again()->isEnabled());
  const int cash = player()->points;
  dlg->onConfirmButtonClick(again(), 0);
  EXPECT_EQ(player()->points, cash) << "nothing more to open";
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("VipCardCmd"), 2) << "the card and one box";
}

TEST_F(VipBox, ClosingWithAShownRewardCollectsItFirst) {
  TKVipDlg* dlg = open();
  dlg->onConfirmButtonClick(again(), 0);
  ASSERT_TRUE(dlg->isRewardShowing());
  // Closing while a reward is shown collects it first: the reward panel and rainbow are hidden and
  // the dialog leaves the screen.
  dlg->onCloseBtnClick(nullptr, 0);
  EXPECT_FALSE(dlg->isRewardShowing());
  EXPECT_FALSE(visible(dlg->member("rewardLayer")));
  EXPECT_FALSE(visible(dlg->member("rainbow")));
  EXPECT_NE(gamekit::currentPopup(), dlg);
}

TEST_F(VipBox, TooLittleCashForABoxOpensTheRecharge) {
  // 9 cash is below the box price of 10: the recharge dialog opens once and no use is counted.
  setCash(9);
  TKVipDlg* dlg = open();
  dlg->onConfirmButtonClick(again(), 0);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_FALSE(dlg->isRewardShowing());
  EXPECT_EQ(vip()->getFuncUsed(3), 0);
}

TEST_F(VipBox, ARefusedOpeningIsUndoneExactly) {
  // The server holds no cash, so the screen's guess (50 - 10 = 40) is refused. Cash, use count,
  // experience and the reward list all go back to their values before the tap.
  setCash(50, 0);
  const unsigned int entries = vip()->getFriendDataList()->count();
  TKVipDlg* dlg = open();
  dlg->onConfirmButtonClick(again(), 0);
  EXPECT_EQ(player()->points, 40);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 50; }));
  EXPECT_EQ(vip()->getFuncUsed(3), 0);
  EXPECT_EQ(vip()->getUserData()->vipExp, 0);
  EXPECT_EQ(vip()->getFriendDataList()->count(), entries);
  EXPECT_FALSE(dlg->isRewardShowing()) << "an unpaid reward is not offered";
  // The refusal's notice took the dialog's place; shown again, the dialog
  // counts no box.
  gamekit::resetPopupManager();
  open();
  EXPECT_EQ(dlgLabel("openNumTF"), "0/5");
  EXPECT_TRUE(again()->isEnabled());
}

TEST_F(VipBox, WithCashConfirmationTheFirstTapOnlyArms) {
  // With cash confirmation on, the confirm button's first tap only arms it: nothing is spent and
  // no reward is shown.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  TKVipDlg* dlg = open();
  dlg->onConfirmButtonClick(again(), 0);
  EXPECT_FALSE(dlg->isRewardShowing());
  EXPECT_EQ(player()->points, 200);
}

TEST_F(VipBox, TheFunctionTabListsTheFunctionsThreeToARow) {
  TKVipDlg* dlg = open();
  dlg->onTabBtn2Click(nullptr, 0);
  EXPECT_EQ(dlg->getCurrentTab(), 2);
  ASSERT_NE(dlg->getFuncTable(), nullptr);
  ASSERT_EQ(vip()->getFuncDataList()->count(), 8u);
  // Eight functions at three a row make three rows. Row 1's column tagged 101 is index 3 + 1 = 4,
  // function 6. The last row holds indexes 6 and 7, leaving the column tagged 102 absent or
  // hidden.
  EXPECT_EQ(dlg->getFuncTable()->getRowCount(), 3);
  CCTableView* table = dlg->getFuncTable()->getTableView();
  TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
  // Function 1 (index 0) with 3 a day; function 6 (index 4) with "+2".
  auto* first = dynamic_cast<TillKeep::TKColumn3InfoCell*>(table->cellAtIndex(0));
  ASSERT_NE(first, nullptr);
  auto* speedUps = dynamic_cast<TillKeep::TKVipInfoCell*>(first->getChildByTag(100));
  ASSERT_NE(speedUps, nullptr);
  EXPECT_EQ(labelOf(speedUps->member("vipFunInfoTF")), texts->getTextEx("vipCardTask1", "3"));
  EXPECT_TRUE(shows(dynamic_cast<CCSprite*>(speedUps->member("vipFunSp")), "vipfunc1.png"));
  auto* second = dynamic_cast<TillKeep::TKColumn3InfoCell*>(table->cellAtIndex(1));
  ASSERT_NE(second, nullptr);
  auto* help = dynamic_cast<TillKeep::TKVipInfoCell*>(second->getChildByTag(101));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(labelOf(help->member("vipFunInfoTF")), texts->getTextEx("vipCardTask6", "+2"));
  // The last row: two functions and an empty column.
  auto* last = dynamic_cast<TillKeep::TKColumn3InfoCell*>(table->cellAtIndex(2));
  ASSERT_NE(last, nullptr);
  CCNode* empty = last->getChildByTag(102);
  EXPECT_TRUE(empty == nullptr || !empty->isVisible());
  pump.step(20, 1.0 / 60);
  screenshot("vip_functions.png", 1024, 768);
}

TEST_F(VipBox, ARewardRowWithoutAnItemKeepsItsIcon) {
  TillKeep::TKVipFriendRewardData* entry = TillKeep::TKVipFriendRewardData::create();
  entry->friendName = "Cleo";
  entry->rewardIcon = "100021";
  entry->rewardCount = "50";
  // Putting the entry at index 0 makes drawCell(0) show it.
  vip()->getFriendDataList()->insertObject(entry, 0);
  TillKeep::TKVipRewardCell* cell = TillKeep::TKVipRewardCell::create();
  ASSERT_NE(cell, nullptr);
  cell->drawCell(0);
  auto* icon = dynamic_cast<CCSprite*>(cell->member("rewardSp"));
  EXPECT_TRUE(shows(icon, "100021.png"));
  // With the icon cleared, a redraw leaves the sprite showing the earlier icon while the count and
  // name labels update.
  entry->rewardIcon.clear();
  entry->rewardCount = "3";
  cell->drawCell(0);
  EXPECT_TRUE(shows(icon, "100021.png"));
  EXPECT_EQ(labelOf(cell->member("rewardTF")), "x3");
  EXPECT_EQ(labelOf(cell->member("userNameTF")), "Cleo");
}

}  // namespace

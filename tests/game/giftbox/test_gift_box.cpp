// The gift box and the lottery with their real layouts against the local
// game server: signing today (and a sign-in the server refuses, undone), a
// make-up day paid once (a refused one refunded, too little cash opens the
// recharge dialog), the monthly award refused and undone, reward codes
// redeemed once, of a bad form or unknown; the lottery's paid spin, the
// claim of the server's stop cell and a refused spin undone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/GiftBox/TKDailySignInCell.h"
#include "View/Dlg/GiftBox/TKDailySignInWarn.h"
#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKRotateView.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::LoginEveLayer2;
using TillKeep::TKDailySignInCell;
using TillKeep::TKDailySignInWarn;
using TillKeep::TKFreeGiftBoxLayer;

const char* const kUid = "dev:gift-box";
const char* const kDevice = "gift-box-device";

class GiftBox : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad(kUid, kDevice));
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    // Not the very first opening (that one shows the code page).
    TillKeep::TKStaticData::shared()->setIsOpenInGui(1);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    if (TKFreeGiftBoxLayer::exists()) TKFreeGiftBoxLayer::shared()->purgePopup();
    if (TKDailySignInWarn::exists()) TKDailySignInWarn::shared()->purgePopup();
    if (LoginEveLayer2::exists()) LoginEveLayer2::shared()->purgePopup();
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
  TillKeep::TKUserSignIn* record() { return session()->getUserSigninData(); }
  int today() { return std::atoi(record()->nowDate.c_str()); }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void relogin() { ASSERT_TRUE(loginAndLoad(kUid, kDevice)); }
  // Moves the server's day off the 1st, so that day 1 is a missed day.
  void pastTheFirst() {
    if (today() == 1) {
      ASSERT_TRUE(server.advanceClock(86400));
      relogin();
    }
    ASSERT_GE(today(), 2);
  }
  TKFreeGiftBoxLayer* open() {
    TKFreeGiftBoxLayer* box = TKFreeGiftBoxLayer::shared();
    box->setOpenEffect(false);
    manager()->showPopup(box, true, nullptr, nullptr, true);
    return box;
  }
  // A real calendar row of the open gift box, drawn for the row of `day`.
  TKDailySignInCell* rowOf(int day) {
    TKDailySignInCell* cell = TKDailySignInCell::create();
    cell->retain();
    cells.push_back(cell);
    cell->drawCell((day - 1) / 7);
    return cell;
  }
  std::string floated() {
    auto* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
  }
  int tickets() { return session()->getItemCountInPackageById(100024); }
  int count(const std::string& item) { return session()->getItemCountInPackageById(item); }
  std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }

  std::vector<TKDailySignInCell*> cells;
  ~GiftBox() override {
    for (TKDailySignInCell* cell : cells) cell->release();
  }
};

// -- sign-in ------------------------------------------------------------------------

TEST_F(GiftBox, SignTodayShowsAtOnceAndTheServerKeepsIt) {
  TKFreeGiftBoxLayer* box = open();
  ASSERT_EQ(gamekit::currentPopup(), box);
  EXPECT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kSignInTab);
  EXPECT_TRUE(box->signInLayer->isVisible());
  ASSERT_NE(box->getRows(), nullptr);
  EXPECT_EQ(box->getRows()->count(), 5u);
  const int day = today();
  const int slot = (day - 1) % 7;
  const std::string item = TKDailySignInCell::dayItem(day);
  ASSERT_FALSE(item.empty());
  const int before = count(item);
  TKDailySignInCell* cell = rowOf(day);
  CCControlButton* sign = cell->getSignButton(slot);
  ASSERT_TRUE(sign->isEnabled());
  EXPECT_GT(cell->getItemIcon(slot)->numberOfRunningActions(), 0u);  // today pulses
  screenshot("gift_box_sign_in.png", 1024, 768);
  cell->onSignClick(sign);
  EXPECT_EQ(record()->signList, std::to_string(day));
  EXPECT_TRUE(cell->getTick(slot)->isVisible());
  EXPECT_FALSE(cell->getSignButton(slot)->isEnabled());
  EXPECT_EQ(count(item), before + 1);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("signIn").find("\"nowdate\":\"" + std::to_string(day) + "\""),
            std::string::npos)
      << lastBodyWith("signIn");
  // The next load has today signed and the item in the package.
  gamekit::resetPopupManager();
  relogin();
  EXPECT_EQ(record()->signList, std::to_string(day));
  EXPECT_EQ(count(item), before + 1);
}

TEST_F(GiftBox, TheFifthRowShowsOnlyTheMonthsLastDays) {
  open();
  const struct {
    const char* monthDays;
    int shown;
  } cases[] = {{"31", 3}, {"30", 2}, {"29", 1}, {"28", 0}};
  for (const auto& c : cases) {
    record()->monthDays = c.monthDays;
    TKDailySignInCell* cell = rowOf(29);
    for (int slot = 0; slot < TKDailySignInCell::kSlots; ++slot) {
      EXPECT_EQ(cell->getSlotLayer(slot)->isVisible(), slot < c.shown)
          << c.monthDays << " days, slot " << slot;
    }
  }
  // A day only in the make-up list shows signed like a signed day.
  record()->remedyList = "2";
  record()->nowDate = "10";
  TKDailySignInCell* cell = rowOf(2);
  EXPECT_TRUE(cell->getTick(1)->isVisible());
  EXPECT_FALSE(cell->getRemedyButton(1)->isEnabled());
  // Day 7 is missed: the make-up hint, no lock.
  EXPECT_TRUE(cell->getUnlockLabel(6)->isVisible());
  EXPECT_FALSE(cell->getLock(6)->isVisible());
  TKDailySignInCell* next = rowOf(11);
  EXPECT_TRUE(next->getLock(3)->isVisible());  // day 11: a future day
  EXPECT_FALSE(next->getRemedyButton(3)->isEnabled());
}

TEST_F(GiftBox, ASignInTheServerRefusesIsTakenBack) {
  const int day = today();
  const std::string item = TKDailySignInCell::dayItem(day);
  open();
  rowOf(day)->onSignClick(rowOf(day)->getSignButton((day - 1) % 7));
  ASSERT_TRUE(settled());
  const int after = count(item);
  // A second game still showing today unsigned signs again: refused.
  record()->signList = "";
  TKDailySignInCell* cell = rowOf(day);
  cell->onSignClick(cell->getSignButton((day - 1) % 7));
  EXPECT_EQ(count(item), after + 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return count(item) == after; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(record()->signList, "");
  EXPECT_EQ(commandsSeen("other/SignInActivity"), 2);
}

TEST_F(GiftBox, AMissedDayIsMadeUpForTwoCashOnce) {
  pastTheFirst();
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":5}"));
  relogin();
  TKFreeGiftBoxLayer* box = open();
  TKDailySignInCell* cell = rowOf(1);
  // Day 1 is missed: its date and the make-up hint show.
  EXPECT_TRUE(cell->getUnlockLabel(0)->isVisible());
  EXPECT_TRUE(cell->getRemedyButton(0)->isEnabled());
  EXPECT_EQ(cell->getRemedyButton(0)->getTag(), 1);
  cell->onRemedyClick(cell->getRemedyButton(0));
  ASSERT_EQ(gamekit::currentPopup(), TKDailySignInWarn::shared());
  EXPECT_EQ(TKDailySignInWarn::shared()->getDay(), 1);
  // The question has a title of its own (not the item shortage's).
  EXPECT_EQ(std::string(TKDailySignInWarn::shared()->titleTF->getString()), text("remedyTitle"));
  EXPECT_NE(text("remedyTitle"), text("ResourceDisc"));
  screenshot("gift_box_make_up.png", 1024, 768);
  TKDailySignInWarn::shared()->onBuyClick();
  EXPECT_EQ(player()->points, 3);
  EXPECT_EQ(record()->remedyList, "1");
  // The gift box comes back on its sign-in tab, the day signed.
  EXPECT_EQ(gamekit::currentPopup(), box);
  EXPECT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kSignInTab);
  EXPECT_TRUE(rowOf(1)->getTick(0)->isVisible());
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("remedySign").find("\"day\":1"), std::string::npos);
  EXPECT_EQ(player()->points, 3);
  // Made up again by a game that did not see it: refused and refunded.
  record()->remedyList = "";
  TKDailySignInWarn::shared()->show(1);
  TKDailySignInWarn::shared()->onBuyClick();
  EXPECT_EQ(player()->points, 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 3; }));
  EXPECT_EQ(record()->remedyList, "");
  gamekit::resetPopupManager();
  relogin();
  EXPECT_EQ(record()->remedyList, "1");
  EXPECT_EQ(player()->points, 3);
}

TEST_F(GiftBox, TooLittleCashForAMakeUpOpensTheRechargeDialog) {
  pastTheFirst();
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":1}"));
  relogin();
  open();
  TKDailySignInWarn::shared()->show(1);
  TKDailySignInWarn::shared()->onBuyClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeLayer::shared());
  EXPECT_EQ(player()->points, 1);
  EXPECT_EQ(record()->remedyList, "");
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("other/SignInActivity"), 0);
}

TEST_F(GiftBox, TheMonthlyAwardButtonAndARefusedAward) {
  TKFreeGiftBoxLayer* box = open();
  const int days = std::atoi(record()->monthDays.c_str());
  EXPECT_FALSE(box->receivebtn->isEnabled());
  // Every day but one signed and that one made up: the button pulses.
  std::string all;
  for (int d = 2; d <= days; ++d) all += (all.empty() ? "" : ",") + std::to_string(d);
  record()->signList = all;
  record()->remedyList = "1";
  box->onUpdateBtn();
  EXPECT_TRUE(box->receivebtn->isEnabled());
  EXPECT_GT(box->receivebtn->numberOfRunningActions(), 0u);
  record()->awardGet = "all";
  box->onUpdateBtn();
  EXPECT_FALSE(box->receivebtn->isEnabled());
  // The server's record has not these days: the award is refused, undone.
  record()->awardGet = "";
  const int cash = player()->points;
  box->onReceiveBtn();
  EXPECT_EQ(player()->points, cash + 50);
  EXPECT_EQ(record()->awardGet, "all");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_EQ(record()->awardGet, "");
  EXPECT_TRUE(box->receivebtn->isEnabled());
}

// A monthly award that is a decoration goes to the stored decorations and
// opens the shop on it; when the server refuses the award, exactly that
// stored entry goes again (one stored before stays).
TEST_F(GiftBox, ADecorationAwardTheServerRefusesLeavesTheStoredDecorationsAsTheyWere) {
  const int fountain = 290010;
  TKFreeGiftBoxLayer* box = open();
  CCDictionary* award = CCDictionary::create();
  award->setObject(CCString::create("290010:7"), "0");
  CC_SAFE_RELEASE(record()->itemDef);
  record()->itemDef = award;
  award->retain();
  player()->recoverDecoration(fountain, 41);  // one stored before
  record()->awardGet = "";
  const int cash = player()->points;
  box->onReceiveBtn();
  EXPECT_EQ(player()->getDecorationInOwnCount(fountain), 2);
  EXPECT_EQ(player()->points, cash);  // no cash, no flight
  EXPECT_EQ(record()->awardGet, "all");
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return gamekit::currentPopup() == TillKeep::ShopUI::shared(); }));
  EXPECT_EQ(TillKeep::ShopUI::shared()->getTabIndex(), 5);
  // The server's calendar is not complete: the award is refused.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return record()->awardGet.empty(); }));
  EXPECT_EQ(player()->getDecorationInOwnCount(fountain), 1);
  EXPECT_EQ(player()->displayDecoration(fountain), 41);  // the earlier entry stayed
  EXPECT_EQ(player()->points, cash);
}

TEST_F(GiftBox, TheFirstOpeningShowsTheCodePage) {
  TillKeep::TKStaticData::shared()->setIsOpenInGui(0);
  TKFreeGiftBoxLayer* box = open();
  EXPECT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kCodeTab);
  EXPECT_TRUE(box->cdKeyLayer->isVisible());
  EXPECT_FALSE(box->signInLayer->isVisible());
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getIsOpenInGui(), 1);
  screenshot("gift_box_code_page.png", 1024, 768);
  // The tab button back to the calendar.
  box->onTabBtn(box->m_tabBtn2);
  EXPECT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kSignInTab);
  EXPECT_TRUE(box->signInLayer->isVisible());
  EXPECT_FALSE(box->cdKeyLayer->isVisible());
}

// -- reward codes ------------------------------------------------------------------------

// A paid code locks the field and OK (on the channels that lock them); the
// page shown again, by its tab or by opening the box again, takes the next
// code.
TEST_F(GiftBox, ACodeIsRedeemedOnceAndUpperCased) {
  for (const char* code : {"GIFTBOX2026", "GIFTBOX2027"}) {
    std::string reply;
    ASSERT_TRUE(server.postControl(
        "/control/rewardcode",
        std::string("{\"code\":\"") + code + "\",\"rewards\":\"points:50\"}", &reply))
        << reply;
  }
  const bool locks = TillKeep::SNSPlatform::shared()->isGoogleOrIosChannal();
  TKFreeGiftBoxLayer* box = open();
  box->onTabBtn(box->m_tabBtn3);
  ASSERT_NE(box->getEditBox(), nullptr);
  const int cash = player()->points;
  box->getEditBox()->setText("giftbox2026");
  box->onCdKeyConfirmBtn();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 50; }));
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("reward_key").find("GIFTBOX2026"), std::string::npos);
  EXPECT_EQ(floated(), text("shareSend"));  // a single reward: no panel
  EXPECT_FALSE(box->cdrewardLayer->isVisible());
  EXPECT_EQ(box->cdKeyConfirmBtn->isEnabled(), !locks);
  EXPECT_EQ(box->getEditBox()->isEnabled(), !locks);
  // The calendar and back: the page takes a code again.
  box->onTabBtn(box->m_tabBtn2);
  box->onTabBtn(box->m_tabBtn3);
  EXPECT_TRUE(box->cdKeyConfirmBtn->isEnabled());
  EXPECT_TRUE(box->getEditBox()->isEnabled());
  // The same code again: the failure message, nothing credited.
  box->getEditBox()->setText("GIFTBOX2026");
  box->onCdKeyConfirmBtn();
  ASSERT_TRUE(settled());
  EXPECT_EQ(floated(), text("cdKeyRewardFail"));
  EXPECT_EQ(player()->points, cash + 50);
  // Another code, then the box closed and opened again.
  box->getEditBox()->setText("GIFTBOX2027");
  box->onCdKeyConfirmBtn();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 100; }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(box->cdKeyConfirmBtn->isEnabled(), !locks);
  gamekit::resetPopupManager();
  pump.step(2, 0.1);
  box = open();
  box->onTabBtn(box->m_tabBtn3);
  EXPECT_TRUE(box->cdKeyConfirmBtn->isEnabled());
  EXPECT_TRUE(box->getEditBox()->isEnabled());
  EXPECT_EQ(commandsSeen("reward/GetCDKeyRewardCmd"), 3);
  gamekit::resetPopupManager();
  relogin();
  EXPECT_EQ(player()->points, cash + 100);
}

// The code field sits in the input box's frame, closed all round (a tab's
// frame is open at its bottom), whichever page the box opened on.
TEST_F(GiftBox, TheCodeInputIsAClosedFrame) {
  for (bool firstOpening : {false, true}) {
    SCOPED_TRACE(firstOpening ? "opened on the code page"
                              : "opened on the calendar, then the code tab");
    TillKeep::TKStaticData::shared()->setIsOpenInGui(firstOpening ? 0 : 1);
    TKFreeGiftBoxLayer* box = open();
    if (!firstOpening) {
      ASSERT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kSignInTab);
      box->onTabBtn(box->m_tabBtn3);
    }
    ASSERT_EQ(box->getCurrentTab(), TKFreeGiftBoxLayer::kCodeTab);
    pump.step(3, 0.1);
    drawScene();
    CCNode* frame = box->m_editBgSp;
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible() && box->cdKeyLayer->isVisible());
    const CCSize size = frame->getContentSize();
    const CCPoint low = frame->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = frame->convertToWorldSpace(CCPoint(size.width, size.height));
    // A column clear of the typed text, inside the side borders; the rows
    // of each edge's border against the fill between them.
    const int x = static_cast<int>(low.x + (high.x - low.x) * 0.85f);
    const int bottom = static_cast<int>(std::lround(low.y));
    const int top = static_cast<int>(std::lround(high.y));
    ASSERT_GT(top - bottom, 30);
    const testkit::RGBA fill = testkit::readPixel(x, (top + bottom) / 2);
    auto darkest = [&](int from, int to) {
      int best = 0;
      for (int y = from; y <= to; ++y) {
        const testkit::RGBA p = testkit::readPixel(x, y);
        best = std::max(best, (fill.r + fill.g + fill.b) - (p.r + p.g + p.b));
      }
      return best;
    };
    EXPECT_GT(darkest(top - 6, top), 90) << "the top edge";
    EXPECT_GT(darkest(bottom, bottom + 6), 90) << "the bottom edge";
    if (!firstOpening) screenshot("gift_box_code_field.png", 1024, 768);
    gamekit::resetPopupManager();
    pump.step(2, 0.1);
  }
}

TEST_F(GiftBox, CodesOfABadFormAndUnknownCodesFail) {
  TKFreeGiftBoxLayer* box = open();
  box->onTabBtn(box->m_tabBtn3);
  // The form check of the page: nothing goes to the server.
  for (const char* typed : {"ABCDEFGHJK", "!!!!!!!!!!!", ""}) {
    if (auto* shown = TillKeep::TKShowScrollingText::getCurrent()) shown->disposeScrollingText();
    box->getEditBox()->setText(typed);
    box->onCdKeyConfirmBtn();
    EXPECT_EQ(floated(), text("cdKeyRewardFail")) << typed;
  }
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("reward/GetCDKeyRewardCmd"), 0);
  EXPECT_TRUE(TKFreeGiftBoxLayer::codeFormOk("!!!!!a!!!!!"));  // one letter is enough
  // A well-formed code the server does not know.
  if (auto* shown = TillKeep::TKShowScrollingText::getCurrent()) shown->disposeScrollingText();
  const int cash = player()->points;
  box->getEditBox()->setText("ZZZZZZZZZZZ");
  box->onCdKeyConfirmBtn();
  EXPECT_EQ(box->cdKeyConfirmBtn->isEnabled(), !TillKeep::SNSPlatform::shared()->isGoogleOrIosChannal());
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("reward/GetCDKeyRewardCmd"), 1);
  EXPECT_EQ(floated(), text("cdKeyRewardFail"));
  EXPECT_EQ(player()->points, cash);
  // The refusal gives the confirm button back for the next code.
  EXPECT_TRUE(box->cdKeyConfirmBtn->isEnabled());
}

TEST_F(GiftBox, SeveralRewardsShowThePanelThenFly) {
  std::string reply;
  ASSERT_TRUE(server.postControl("/control/rewardcode",
                                 "{\"code\":\"TWOGIFTS123\",\"rewards\":\"coins:100,100024:2\"}",
                                 &reply));
  TKFreeGiftBoxLayer* box = open();
  box->onTabBtn(box->m_tabBtn3);
  const int coins = player()->coin;
  const int before = tickets();
  box->getEditBox()->setText("twogifts123");
  box->onCdKeyConfirmBtn();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return box->cdrewardLayer->isVisible(); }));
  EXPECT_EQ(player()->coin, coins + 100);
  EXPECT_EQ(tickets(), before + 2);
  EXPECT_FLOAT_EQ(box->cdrewardImg[0]->getPositionX(), 210);
  EXPECT_FLOAT_EQ(box->cdrewardImg[1]->getPositionX(), 410);
  EXPECT_FALSE(box->cdrewardImg[2]->isVisible());
  EXPECT_EQ(std::string(box->cdrewardTF[1]->getString()), "X 2");
  // The panel's own title (the level-up's text is another).
  EXPECT_EQ(std::string(box->cdrewardTitleTF->getString()), text("cdkeyRewardTitle"));
  EXPECT_NE(text("cdkeyRewardTitle"), text("cdkeydlg0"));
  // Coins named by word show the coin item's icon, the ticket its own.
  struct Slot {
    int slot;
    const char* frame;
  } slots[] = {{0, "100021.png"}, {1, "100024.png"}};
  for (const Slot& s : slots) {
    CCSpriteFrame* expected =
        TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(s.frame);
    ASSERT_NE(expected, nullptr) << s.frame;
    EXPECT_TRUE(box->cdrewardImg[s.slot]->isFrameDisplayed(expected)) << s.frame;
  }
  EXPECT_FALSE(box->cdKeyConfirmBtn->isVisible());
  screenshot("gift_box_code_rewards.png", 1024, 768);
  box->_rewardBtnClickHandler();
  EXPECT_FALSE(box->cdrewardLayer->isVisible());
  EXPECT_TRUE(box->cdKeyConfirmBtn->isVisible());
  EXPECT_EQ(box->getStoredRewards(), "");
  pump.step(40, 0.1);  // the flights land
}

// -- lottery ---------------------------------------------------------------------------

class Lottery : public GiftBox {
 protected:
  LoginEveLayer2* openLottery() {
    LoginEveLayer2* lottery = LoginEveLayer2::shared();
    lottery->setOpenEffect(false);
    manager()->showPopup(lottery, true, nullptr, nullptr, true);
    return lottery;
  }
  std::string firstWheel() {
    auto* queue = dynamic_cast<CCArray*>(session()->getLotteryData()->objectForKey("wheelsArr"));
    if (queue == nullptr || queue->count() == 0) return "";
    return static_cast<CCString*>(queue->objectAtIndex(0))->getCString();
  }
  void wheelSays(const char* what) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification("TKROTATENOTIFY",
                                                                       CCString::create(what));
  }
};

TEST_F(Lottery, ACashSpinStopsOnTheServersPrize) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":10,\"level\":8}"));
  relogin();
  ASSERT_NE(session()->getLotteryData(), nullptr);
  LoginEveLayer2* lottery = openLottery();
  ASSERT_EQ(gamekit::currentPopup(), lottery);
  // Idle: the wheel locked, the again button shows the price.
  EXPECT_TRUE(lottery->againBtn->isEnabled());
  EXPECT_FALSE(lottery->getRotateView()->isEnabled());
  EXPECT_EQ(std::string(lottery->cashNumTF->getString()), tickets() > 0 ? "1" : "2");
  screenshot("lottery_idle.png", 1024, 768);
  const std::string wheel = firstWheel();
  std::vector<std::string> fields;
  TillKeep::CommUtil::splitStr(wheel, ",", fields);
  ASSERT_EQ(fields.size(), 14u);
  const int stop = std::atoi(fields[12].c_str());
  // The wheel view is told the server's stop cell.
  EXPECT_EQ(lottery->getRotateView()->getPrizeIndex(), stop);
  const int ticketsBefore = tickets();
  lottery->onConfirmButtonClick();
  if (ticketsBefore > 0) {
    EXPECT_EQ(tickets(), ticketsBefore - 1);
  } else {
    EXPECT_EQ(player()->points, 8);
  }
  EXPECT_TRUE(lottery->getRotateView()->isEnabled());
  EXPECT_FALSE(lottery->againBtn->isEnabled());
  ASSERT_TRUE(settled());
  wheelSays("StartRotate");
  EXPECT_FALSE(lottery->closeBtn->isEnabled());
  pump.step(8, 1.0 / 60);
  EXPECT_NE(lottery->getLitLight(), nullptr);  // the lights chase
  wheelSays("RotateFinished");
  EXPECT_EQ(lottery->getLitLight(), nullptr);
  EXPECT_TRUE(lottery->closeBtn->isEnabled());
  ASSERT_EQ(lottery->getPendingReward()->count(), 2u);
  EXPECT_EQ(std::string(static_cast<CCString*>(lottery->getPendingReward()->objectAtIndex(0))
                            ->getCString()) +
                ":" +
                static_cast<CCString*>(lottery->getPendingReward()->objectAtIndex(1))->getCString(),
            fields[static_cast<size_t>(stop)]);
  EXPECT_TRUE(lottery->getRewardBtn->isVisible());
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("rewardIndex").find("\"rewardIndex\":" + std::to_string(stop)),
            std::string::npos)
      << lastBodyWith("rewardIndex");
  // The reply's new record joined the queue (two left plus one).
  auto* queue = dynamic_cast<CCArray*>(session()->getLotteryData()->objectForKey("wheelsArr"));
  EXPECT_EQ(queue->count(), 3u);
  screenshot("lottery_prize.png", 1024, 768);
  lottery->getRewardAction();
  EXPECT_FALSE(lottery->getRewardBtn->isVisible());
  EXPECT_EQ(lottery->getPendingReward()->count(), 0u);
  // The server's figures after the prize are the game's.
  const int points = player()->points;
  const int coins = player()->coin;
  const int ticketCount = tickets();
  gamekit::resetPopupManager();
  relogin();
  EXPECT_EQ(player()->points, points);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(tickets(), ticketCount);
  EXPECT_NE(firstWheel(), wheel);
}

TEST_F(Lottery, APrizeCollectedAtTheStallLandsThereOnce) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":10,\"level\":8}"));
  relogin();
  // Opened from the lottery stall: the prize flies from it and the stall
  // credits it where it lands.
  TillKeep::TKIsoUnmoveable* stall = TillKeep::TKIsoUnmoveable::create();
  stall->initDataById(200006);
  stall->retain();
  LoginEveLayer2* lottery = openLottery();
  lottery->setTKIsoEntity(stall);
  lottery->onConfirmButtonClick();
  ASSERT_TRUE(settled());
  wheelSays("StartRotate");
  wheelSays("RotateFinished");
  ASSERT_TRUE(settled());
  ASSERT_EQ(lottery->getPendingReward()->count(), 2u);
  lottery->getRewardAction();
  engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  ASSERT_GT(loot->getChildrenCount(), 0u);
  // (The loot layer is not on a running scene here: its flights start paused.)
  for (unsigned int i = 0; i < loot->getChildrenCount(); ++i) {
    static_cast<engine2d::CCNode*>(loot->getChildren()->objectAtIndex(i))
        ->resumeSchedulerAndActions();
  }
  for (int i = 0; i < 100 && loot->getChildrenCount() > 0; ++i) pump.step(1, 0.1);
  EXPECT_EQ(loot->getChildrenCount(), 0u) << "the prize's flight stays on the screen";
  pump.step(10, 0.1);
  // What landed is what the server paid.
  const int points = player()->points;
  const int coins = player()->coin;
  const int ticketCount = tickets();
  gamekit::resetPopupManager();
  lottery->setTKIsoEntity(nullptr);
  stall->release();
  relogin();
  EXPECT_EQ(player()->points, points);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(tickets(), ticketCount);
}

TEST_F(Lottery, ASpinTheServerRefusesIsUndone) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":10,\"level\":8}"));
  relogin();
  // Tickets away from the package, so that the spin is paid with cash.
  if (tickets() > 0) session()->updatePackageItemCountById(100024, -tickets());
  LoginEveLayer2* lottery = openLottery();
  // The server's cash is gone meanwhile (another game spent it).
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":1}"));
  lottery->onConfirmButtonClick();
  EXPECT_EQ(player()->points, 8);
  EXPECT_TRUE(lottery->canFreeReward());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 10; }));
  EXPECT_FALSE(lottery->canFreeReward());
  EXPECT_TRUE(lottery->againBtn->isEnabled());
  EXPECT_FALSE(lottery->getRotateView()->isEnabled());
}

TEST_F(Lottery, AVipSpinComesFirstAndIsUndoneWhenTheServerRefusesIt) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":10,\"level\":8}"));
  relogin();
  TillKeep::TKGameVip* vip = session()->vip;
  ASSERT_NE(vip, nullptr);
  ASSERT_GE(vip->getFuncMax(7), 1);
  // A VIP on this screen only (the server's record has no VIP time).
  vip->getUserData()->vipEndTime = TillKeep::CommUtil::getCurrentTime() + 86400;
  session()->updatePackageItemCountById(100024, 1 - tickets());
  LoginEveLayer2* lottery = openLottery();
  const int most = vip->getFuncMax(7);
  EXPECT_TRUE(lottery->getVipMark()->isVisible());
  EXPECT_FALSE(lottery->moneyCon->isVisible());
  const std::string start = text("lottery_start");
  EXPECT_EQ(lottery->againBtn->getTitleForState(CCControlStateNormal)->getCString(),
            start + "(" + std::to_string(most) + "/" + std::to_string(most) + ")");
  lottery->onConfirmButtonClick();
  // The VIP use is taken, the ticket and the cash stay.
  EXPECT_EQ(vip->getFuncUsed(7), 1);
  EXPECT_EQ(tickets(), 1);
  EXPECT_EQ(player()->points, 10);
  EXPECT_EQ(lottery->againBtn->getTitleForState(CCControlStateNormal)->getCString(),
            start + "(" + std::to_string(most - 1) + "/" + std::to_string(most) + ")");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return vip->getFuncUsed(7) == 0; }));
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("useVipCard").find("\"useVipCard\":1"), std::string::npos);
  EXPECT_FALSE(lottery->canFreeReward());
  EXPECT_TRUE(lottery->againBtn->isEnabled());
}

TEST_F(Lottery, AClaimTheServerRefusesDropsThePrize) {
  // A free turn on this screen that the server never granted.
  session()->getLotteryData()->setObject(CCString::create("1"), "freeTimes");
  LoginEveLayer2* lottery = openLottery();
  EXPECT_TRUE(lottery->getRotateView()->isEnabled());  // armed at once: no payment
  EXPECT_FALSE(lottery->againBtn->isEnabled());
  const int points = player()->points;
  const int coins = player()->coin;
  const int ticketCount = tickets();
  wheelSays("StartRotate");
  wheelSays("RotateFinished");
  EXPECT_EQ(lottery->getPendingReward()->count(), 2u);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return lottery->getPendingReward()->count() == 0; }));
  ASSERT_TRUE(settled());
  EXPECT_FALSE(lottery->getRewardBtn->isVisible());
  lottery->getRewardAction();  // nothing left to collect
  EXPECT_EQ(player()->points, points);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(tickets(), ticketCount);
  EXPECT_EQ(commandsSeen("LotteryCmd"), 1);
}

TEST_F(Lottery, TooLittleCashOpensTheRechargeDialog) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":1,\"level\":8}"));
  relogin();
  if (tickets() > 0) session()->updatePackageItemCountById(100024, -tickets());
  LoginEveLayer2* lottery = openLottery();
  lottery->onConfirmButtonClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeLayer::shared());
  EXPECT_EQ(player()->points, 1);
  EXPECT_FALSE(lottery->canFreeReward());
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("LotteryCmd"), 0);
}

TEST_F(Lottery, TheBannerShowsTheIdentifierForANullNameAndWraps) {
  LoginEveLayer2* lottery = openLottery();
  pump.step(1, 1.0 / 60);  // the banner's cycle shows its first record
  ASSERT_EQ(lottery->getTitleIndex(), 1);
  session()->getLotteryData()->setObject(CCString::create("41:null:100021:5,42:Ann:100021:7"),
                                         "publicInfo");
  lottery->changTitle();  // record 1
  lottery->changTitle();  // past the last: record 0 again
  EXPECT_EQ(lottery->getTitleIndex(), 1);
  const std::string shown = lottery->titleTF->getString();
  EXPECT_EQ(shown.rfind("41 won", 0), 0u) << shown;
  EXPECT_NE(shown.find("x5"), std::string::npos) << shown;
}

}  // namespace

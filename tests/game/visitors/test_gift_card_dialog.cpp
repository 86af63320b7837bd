// The gift-card reward dialog against the local game server: what it shows
// for the waiting gift, the flight each kind of gift takes, a claim the
// server pays (credited at the flight's end, once), a claim without a gift
// building (nothing happens) and a claim the server refuses (the gift waits
// again and the credit goes out again).
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Ext/TKPopupManager.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/giftCardReward/giftCardRewardDlg.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "VisitorTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/GiftState.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

class GiftCardDialog : public visitortest::VisitorTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    VisitorTest::SetUp();
    clock.reset();  // the server checks envelope times against its own clock
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
    ASSERT_TRUE(ServerFarmEnv::login("dev:gift-card", "gift-card-device"));
    player()->setData(loginData());
    session()->setLoginData(loginData());
    session()->setLoadGameData(loadGameData());
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    session()->setGiftCardReward(nullptr);
    giftCardRewardDlg::shared()->purgePopup();
    stopServer();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    VisitorTest::TearDown();
  }
  bool settled() {
    return gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // The server's letters buy the little box: its gift waits there (and is
  // given to the session as the exchange's reply would).
  CCDictionary* serverGift() {
    EXPECT_TRUE(server.setPlayer(player()->gameuid, "{\"giftCard\":5}"));
    gamekit::CommandReplies* replies = new gamekit::CommandReplies();
    replies->autorelease();
    TKNetCommand* exchange = TKNetCommand::create();
    exchange->setCommand("ThanksLetterCmd");
    exchange->add("count", 0);
    exchange->add("action", "exchangeGift");
    exchange->add("useCash", 0);
    exchange->add("giftIndex", 1);
    replies->attachTo(exchange);
    exchange->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return replies->answers == 1; }));
    auto* gift = replies->last != nullptr
                     ? dynamic_cast<CCDictionary*>(replies->last->objectForKey("gift"))
                     : nullptr;
    EXPECT_NE(gift, nullptr);
    return gift;
  }
  giftCardRewardDlg* show() {
    giftCardRewardDlg* dialog = giftCardRewardDlg::shared();
    dialog->setOpenEffect(false);
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  TKIsoUnmoveable* giftBuilding() {
    gamekit::setPendingGiftCount(1);
    manager()->addGiftBuild();
    return manager()->_getGiftBuild();
  }
};

TEST_F(GiftCardDialog, IconsAndFlightsByKind) {
  EXPECT_EQ(giftCardRewardDlg::iconFor("exp"), "100022.png");
  EXPECT_EQ(giftCardRewardDlg::iconFor("coin"), "100021.png");
  EXPECT_EQ(giftCardRewardDlg::iconFor("points"), "100020.png");
  EXPECT_EQ(giftCardRewardDlg::iconFor("230104"), "230104.png");
  struct Case {
    const char* key;
    const char* kind;  // "" = the purse keys, flown as they are
  } cases[] = {{"230104", "decoration"}, {"100001", "packageReward"}, {"coin", ""}};
  for (const Case& c : cases) {
    CCDictionary* pending = CCDictionary::create();
    pending->setObject(CCString::create("4"), c.key);
    CCDictionary* flight = giftCardRewardDlg::flightFor(pending, c.key, "4");
    if (*c.kind == '\0') {
      EXPECT_STREQ(flight->valueForKey(c.key)->getCString(), "4") << c.key;
      continue;
    }
    auto* inner = dynamic_cast<CCDictionary*>(flight->objectForKey(c.kind));
    ASSERT_NE(inner, nullptr) << c.key;
    EXPECT_STREQ(inner->valueForKey(c.key)->getCString(), "4");
  }
  // Cash flies as it is, in a copy: the pending reward stays as it was.
  CCDictionary* pending = CCDictionary::create();
  pending->setObject(CCString::create("20"), "points");
  CCDictionary* flight = giftCardRewardDlg::flightFor(pending, "points", "20");
  EXPECT_NE(flight, pending);
  EXPECT_EQ(flight->count(), 1u);
  EXPECT_STREQ(flight->valueForKey("points")->getCString(), "20");
}

TEST_F(GiftCardDialog, ShowsTheGiftAndTheClaimWithoutBuildingDoesNothing) {
  CCDictionary* pending = CCDictionary::create();
  pending->setObject(CCString::create("20"), "points");
  session()->setGiftCardReward(pending);
  giftCardRewardDlg* dialog = show();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_NE(dialog->getItiemidCntLb(), nullptr);
  EXPECT_EQ(std::string(dialog->getItiemidCntLb()->getString()), "x20");
  EXPECT_GT(dialog->getRainbow()->numberOfRunningActions(), 0u);
  dialog->onRewardClick();  // no gift building on the stage
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_EQ(session()->getGiftCardReward(), pending);
  EXPECT_EQ(commandsSeen("ThanksLetterCmd"), 0);
}

TEST_F(GiftCardDialog, TheClaimIsPaidOnceAndCreditedAtTheFlightsEnd) {
  CCDictionary* gift = serverGift();
  ASSERT_NE(gift, nullptr);
  session()->setGiftCardReward(gift);
  engine2d::CCDictElement* first = nullptr;
  CCDICT_FOREACH(gift, first) { break; }
  const std::string key = first->getStrKey();
  ASSERT_NE(giftBuilding(), nullptr);
  const int cash = player()->points;
  giftCardRewardDlg* dialog = show();
  dialog->onRewardClick();
  EXPECT_EQ(session()->getGiftCardReward(), nullptr);
  EXPECT_NE(gamekit::currentPopup(), dialog);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("getGift").find("\"reward\":\"" + key + ":1\""), std::string::npos)
      << lastBodyWith("getGift");
  landFlights();
  if (key == "points") {
    EXPECT_EQ(player()->points, cash + 1);
  }
  EXPECT_EQ(session()->getGiftCardReward(), nullptr);
  // The server paid it: a second claim finds nothing waiting there.
  TKNetCommand* again = TKNetCommand::create();
  again->setCommand("ThanksLetterCmd");
  again->add("count", 0);
  again->add("action", "getGift");
  again->add("reward", key + ":1");
  gamekit::CommandReplies* replies = new gamekit::CommandReplies();
  replies->autorelease();
  replies->attachTo(again);
  again->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return replies->answers == 1; }));
  EXPECT_EQ(replies->last, nullptr);
}

TEST_F(GiftCardDialog, AClaimTheServerRefusesWaitsAgainUncredited) {
  // The screen holds cash the server does not.
  CCDictionary* pending = CCDictionary::create();
  pending->setObject(CCString::create("20"), "points");
  session()->setGiftCardReward(pending);
  ASSERT_NE(giftBuilding(), nullptr);
  const int cash = player()->points;
  giftCardRewardDlg* dialog = show();
  dialog->onRewardClick();
  EXPECT_EQ(session()->getGiftCardReward(), nullptr);
  landFlights();  // the flight ends before the answer: credited for now
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getGiftCardReward() != nullptr; }));
  EXPECT_EQ(session()->getGiftCardReward(), pending);
  EXPECT_EQ(player()->points, cash);
}

}  // namespace

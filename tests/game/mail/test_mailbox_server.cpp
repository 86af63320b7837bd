// The friend mailbox with its real layout against the local game server,
// two players befriended on it: the load-game gift and gear state, the rows
// by kind and age with their cells, a received gift accepted through the
// panel (the wait starts on the server's clock, the speed-up for cash, the
// shortage that opens the recharge dialog), a refused answer undone, the
// answers to requests, gears, thieves, applications and followers, and a
// gift whose reply is lost arriving once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../dlg/DlgTestEnv.h"
#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewMail/TKNewFriendMailItem.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKAllfriendSeleManager;
using TillKeep::TKGiftController;
using TillKeep::TKNewFriendMailItem;
using TillKeep::TKNewFriendMailLayer;

constexpr int kNail = 100004;
constexpr const char* kMe = "dev:mail-owner";
constexpr const char* kFriendUid = "dev:mail-friend";

class Mailbox : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetRechargeLayer();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad(kMe, "mail-device"));
    me = player()->gameuid;
    buddy = server.makeFriend(me, kFriendUid, "Bea");
    ASSERT_GT(buddy, 0);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    if (TKNewFriendMailLayer::hasShared()) TKNewFriendMailLayer::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }

  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  TKGiftController* gifts() { return TKGiftController::shared(); }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  /// A mail of `kind` from the friend, `age` seconds old.
  void mail(const std::string& kind, int itemid = 0, int age = 0) {
    const int when = TillKeep::CommUtil::getCurrentTime() - age;
    ASSERT_TRUE(server.sendMail("{\"gameuid\":" + std::to_string(me) + ",\"from\":" +
                                std::to_string(buddy) + ",\"kind\":\"" + kind +
                                "\",\"itemid\":" + std::to_string(itemid) +
                                ",\"time\":" + std::to_string(when) + "}"))
        << kind;
  }
  /// Logs in again: the server's view of the farm, its thief messages too.
  bool reload() {
    if (!loginAndLoad(kMe, "mail-device")) return false;
    TillKeep::TKGameController::shared()->clearFriendFlags();
    TillKeep::TKGameController::shared()->_doLoadUserData();
    return settled();
  }

  TKNewFriendMailLayer* open() {
    TKNewFriendMailLayer* dialog = TKNewFriendMailLayer::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, false, nullptr, nullptr, true);
    EXPECT_TRUE(gamekit::pumpUntil([&] { return !dialog->m_pLoadingTTF->isVisible() ||
                                                dialog->getMailRows()->count() > 0 ||
                                                TillKeep::TKGameController::shared()
                                                    ->getIsFriendListLoaded(); }));
    gamekit::pumpFrames(2);
    return dialog;
  }
  std::vector<std::string> kinds() {
    std::vector<std::string> out;
    CCArray* rows = TKNewFriendMailLayer::shared()->getMailRows();
    for (unsigned int i = 0; i < rows->count(); ++i) {
      auto* row = static_cast<CCDictionary*>(rows->objectAtIndex(i));
      out.push_back(row->valueForKey("type")->getCString());
    }
    return out;
  }
  int rowOf(const std::string& kind) {
    std::vector<std::string> all = kinds();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == kind) return static_cast<int>(i);
    }
    return -1;
  }
  TKNewFriendMailItem* cell(int index) {
    auto* table = TKNewFriendMailLayer::shared()->getTable();
    return table == nullptr ? nullptr
                            : dynamic_cast<TKNewFriendMailItem*>(
                                  table->getTableView()->cellAtIndex(static_cast<unsigned int>(index)));
  }
  /// What the item button of row `index` does on a tap.
  void choose(int index) {
    CCControlButton* button = CCControlButton::create();
    button->setTag(index);
    TKNewFriendMailItem* any = TKNewFriendMailItem::create();
    any->onItemClick(button, 32);
  }
  std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }

  int me = 0;
  int buddy = 0;
  int savedConfirm = 0;
};

TEST_F(Mailbox, TheLoadGameFillsTheGiftAndGearState) {
  mail("gift", kNail);
  mail("request", kNail);
  mail("gear");
  mail("gearRequest");
  mail("conGift", 290001);
  ASSERT_TRUE(reload());
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(gifts()->giftRequest->count(), 1u);
  EXPECT_EQ(gifts()->conGiftList->count(), 1u);
  EXPECT_EQ(gifts()->giftList->count(), 9u);
  EXPECT_EQ(gifts()->acceptTime, 0);
  EXPECT_TRUE(gifts()->canGetGift());
  TKAllfriendSeleManager* gear = TKAllfriendSeleManager::shared();
  ASSERT_EQ(gear->getRequiredArr()->count(), 1u);
  ASSERT_EQ(gear->getAcceptedArr()->count(), 1u);
  auto* ask = static_cast<CCDictionary*>(gear->getRequiredArr()->objectAtIndex(0));
  EXPECT_EQ(ask->valueForKey("gameuid")->intValue(), buddy);
  EXPECT_STREQ(ask->valueForKey("itemId")->getCString(), "100041");
  // The friend comes with the gear album: the record knows its level.
  EXPECT_NE(ask->objectForKey("level"), nullptr);
}

TEST_F(Mailbox, RowsByKindNewestFirstWithDayGroupsAndTheirCells) {
  mail("gift", kNail, 100);
  mail("request", 100005 /* screw */, 90000);
  mail("gearRequest", 0, 100000);
  mail("conGift", 290001, 350000);
  mail("thief", 0, 50);
  mail("follower", 0, 20);
  mail("application", 0, 30);
  ASSERT_TRUE(reload());
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 7u; }))
      << dialog->getMailRows()->count();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"followers", "addFriend", "thiefMessage",
                                               "sendGift", "askForGift", "askForGear", "conGift"}));
  std::vector<std::string> groups;
  for (unsigned int i = 0; i < dialog->getSpecialIndexes()->count(); ++i) {
    groups.push_back(static_cast<CCString*>(dialog->getSpecialIndexes()->objectAtIndex(i))->getCString());
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"4", "6"}));  // 1 day and 4 days old
  EXPECT_FALSE(dialog->m_pLoadingTTF->isVisible());

  // The gift's cell: green title, its item's icon, one odd row shaded.
  TKNewFriendMailItem* gift = cell(3);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(std::string(gift->m_pTitleTTF->getString()), text("mailbox_sendGift"));
  EXPECT_EQ(gift->m_pTitleTTF->getColor().r, 236);
  EXPECT_TRUE(gift->m_pIcon->isVisible());
  EXPECT_TRUE(gift->m_pMask1->isVisible());
  EXPECT_EQ(gift->m_pItemBtn->getTag(), 3);
  EXPECT_EQ(gift->getFriendId(), buddy);
  TKNewFriendMailItem* thief = cell(2);
  ASSERT_NE(thief, nullptr);
  EXPECT_EQ(std::string(thief->m_pTitleTTF->getString()), text("mailbox_thief"));
  EXPECT_FALSE(thief->m_pIcon->isVisible());
  EXPECT_FALSE(thief->m_pMask1->isVisible());
  // A day group starts with the request (row 4) and the building gift (row 6).
  EXPECT_TRUE(cell(4)->m_pTipLayer->isVisible());
  EXPECT_FALSE(cell(3)->m_pTipLayer->isVisible());
  EXPECT_FLOAT_EQ(dialog->getTable()->tableCellSizeForIndex(nullptr, 4).height, 104);
  EXPECT_FLOAT_EQ(dialog->getTable()->tableCellSizeForIndex(nullptr, 5).height, 80);

  // Choosing the thief row fills the panel with its two buttons.
  choose(2);
  EXPECT_TRUE(dialog->m_pTipLayer->isVisible());
  EXPECT_EQ(dialog->getChoosedIndex(), 2);
  EXPECT_EQ(std::string(dialog->m_pInfo1TTF->getString()), text("thiefTitle"));
  EXPECT_EQ(dialog->m_pItemsLayer->getChildrenCount(), 1u);  // the holder of the stolen items
}

TEST_F(Mailbox, AnAcceptedGiftStartsTheWaitAndTheSpeedUpCostsTwoCash) {
  mail("gift", kNail, 20);
  mail("gift", 100005, 10);
  ASSERT_TRUE(reload());
  const int nails = session()->getItemCountInPackageById(kNail);
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 2u; }));
  const int first = rowOf("sendGift");
  choose(first);
  EXPECT_TRUE(dialog->m_pJumpBtn->isVisible());
  EXPECT_FALSE(dialog->m_pTimeLayer->isVisible());
  dialog->doClickAction(1);
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(dialog->getMailRows()->count(), 1u);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("GiftCmd"), 1);
  // The wait runs from the server's clock; the countdown ticks.
  EXPECT_NEAR(gifts()->acceptTime, TillKeep::CommUtil::getCurrentTime(), 2);
  EXPECT_TRUE(dialog->isTicking());

  // The second gift while the wait runs: the panel offers the speed-up.
  choose(0);
  EXPECT_TRUE(dialog->m_pTimeLayer->isVisible());
  EXPECT_FALSE(dialog->m_pJumpBtn->isVisible());
  // With 1 cash: the recharge dialog, nothing sent, the gift stays.
  ASSERT_TRUE(server.setPlayer(me, "{\"points\":1}"));
  player()->points = 1;
  dialog->doClickAction(1);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(dialog->getMailRows()->count(), 1u);
  // With 5 cash and the cash confirmation on: the first press only arms.
  ASSERT_TRUE(server.setPlayer(me, "{\"points\":5}"));
  player()->points = 5;
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  choose(0);
  dialog->doClickAction(1);
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  dialog->speedBgBtn->setCanhandle(true);  // the second tap
  dialog->doClickAction(1);
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
  EXPECT_EQ(player()->points, 3);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("GiftCmd"), 3);  // accept, speedUp, accept
  EXPECT_EQ(player()->points, 3);
  ASSERT_TRUE(reload());
  EXPECT_EQ(session()->getItemCountInPackageById(kNail), nails + 1);
  EXPECT_EQ(session()->getItemCountInPackageById(100005), 1);
  EXPECT_EQ(player()->points, 3);
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
}

TEST_F(Mailbox, AnAcceptTheServerRefusesPutsTheGiftAndTheWaitBack) {
  mail("gift", kNail, 20);
  mail("gift", 100005, 10);
  ASSERT_TRUE(reload());
  // The server's wait runs; the screen believes it is over.
  gifts()->doAcceptAction(0);
  ASSERT_TRUE(settled());
  gifts()->acceptTime = 5;
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 1u; }));
  choose(0);
  dialog->doClickAction(1);
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
  ASSERT_TRUE(settled());
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(gifts()->acceptTime, 5);
  // The refusal's message took the mailbox's place; shown again, the gift
  // is there.
  gamekit::resetPopupManager();
  gamekit::pumpFrames(2);
  dialog = open();
  EXPECT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 1u; }));
}

TEST_F(Mailbox, RequestsGearsThievesApplicationsAndFollowersAreAnswered) {
  mail("request", kNail, 10);
  mail("gearRequest", 0, 20);
  mail("gear", 0, 30);
  mail("thief", 0, 40);
  mail("follower", 0, 50);
  mail("application", 0, 60);
  ASSERT_TRUE(reload());
  const int gears = session()->getItemCountInPackageById(100041);
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 6u; }));
  const struct {
    const char* kind;
    int button;
    const char* command;
  } answers[] = {{"askForGift", 1, "GiftCmd"},
                 {"askForGear", 1, "GearCmd"},
                 {"acceptGear", 1, "GearCmd"},
                 {"thiefMessage", 0, "user/RemoveThiefMsg"},
                 {"followers", 1, "relation/RemoveFollowerList"},
                 {"addFriend", 0, "relation/RefuseLifeFriend"}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.kind);
    const int row = rowOf(a.kind);
    ASSERT_GE(row, 0);
    const int before = commandsSeen(a.command);
    const unsigned int rows = dialog->getMailRows()->count();
    choose(row);
    dialog->doClickAction(a.button);
    EXPECT_EQ(dialog->getMailRows()->count(), rows - 1);
    EXPECT_FALSE(dialog->m_pTipLayer->isVisible());
    ASSERT_TRUE(settled());
    EXPECT_EQ(commandsSeen(a.command), before + 1);
    // Nothing was refused: nothing came back.
    EXPECT_EQ(dialog->getMailRows()->count(), rows - 1);
  }
  ASSERT_TRUE(reload());
  EXPECT_EQ(session()->getItemCountInPackageById(100041), gears + 1);
  EXPECT_EQ(gifts()->giftRequest->count(), 0u);
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getRequiredArr()->count(), 0u);
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getAcceptedArr()->count(), 0u);
  // The friend got the item asked for and the gear.
  ASSERT_TRUE(loginAndLoad(kFriendUid, "mail-friend-device"));
  EXPECT_EQ(gifts()->giftRecive->count(), 1u);
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getAcceptedArr()->count(), 1u);
}

// An accepted gear flies to the mailbox and is credited where it lands,
// frames later: by then each frame has emptied the autorelease pool, so the
// reward the flight carries must be held by the flight itself.
TEST_F(Mailbox, AnAcceptedGearIsCreditedWhereItsFlightLandsFramesLater) {
  mail("gear", 0, 30);
  ASSERT_TRUE(reload());
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 1u; }));
  const int row = rowOf("acceptGear");
  ASSERT_GE(row, 0);
  choose(row);
  dialog->doClickAction(1);
  ASSERT_TRUE(settled());
  // Whole frames (each ends with the pool emptied) until every flight landed.
  pump.step(240, 1.0 / 60);
  ASSERT_TRUE(reload());
  EXPECT_EQ(dialog->getMailRows()->count(), 0u);
}

// Thank-you letters from friends: five a day are listed and collected; each
// is one letter more on the server, and the fifth of the day clears what is
// left until tomorrow.
TEST_F(Mailbox, FiveLettersADayAreCollectedAndTheFifthClearsTheRest) {
  for (int age : {10, 20, 30, 40, 50, 60}) mail("letter", 0, age);
  ASSERT_TRUE(reload());
  const int letters = player()->giftCard;
  TKNewFriendMailLayer* dialog = open();
  const auto letterRows = [&] {
    const std::vector<std::string> all = kinds();
    return static_cast<int>(std::count(all.begin(), all.end(), "thanksLetter"));
  };
  ASSERT_TRUE(gamekit::pumpUntil([&] { return letterRows() == 5; })) << letterRows();
  for (int collected = 1; collected <= 5; ++collected) {
    const int row = rowOf("thanksLetter");
    ASSERT_GE(row, 0) << collected;
    choose(row);
    dialog->doClickAction(1);
    EXPECT_EQ(letterRows(), collected < 5 ? 5 - collected : 0) << collected;
    ASSERT_TRUE(settled());
    const std::string body = lastBodyWith("collectCard");
    EXPECT_NE(body.find("\"fgameuid\":\"" + std::to_string(buddy) + "\""), std::string::npos)
        << body;
  }
  EXPECT_EQ(session()->getThanksLetterData(), nullptr);
  EXPECT_EQ(commandsSeen("ThanksLetterCmd"), 5);
  gamekit::resetPopupManager();
  gamekit::pumpFrames(10);
  ASSERT_TRUE(reload());
  EXPECT_EQ(player()->giftCard, letters + 5);
  ASSERT_NE(session()->getThanksLetterData(), nullptr);  // the sixth is still there
  open();
  EXPECT_EQ(letterRows(), 0);  // and waits for tomorrow
}

TEST_F(Mailbox, AGrantedApplicationMakesAFriend) {
  mail("application", 0, 60);
  ASSERT_TRUE(reload());
  TKNewFriendMailLayer* dialog = open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getMailRows()->count() == 1u; }))
      << dialog->getMailRows()->count();
  choose(0);
  EXPECT_EQ(std::string(dialog->m_pJumpBtn->getTitleForState(CCControlStateNormal)->getCString()),
            text("agree"));
  dialog->doClickAction(1);
  EXPECT_EQ(dialog->getMailRows()->count(), 0u);
  EXPECT_TRUE(dialog->m_pLoadingTTF->isVisible());  // the empty mailbox says so
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("relation/AddGameFriendNew"), 1);
}

TEST_F(Mailbox, AGiftWhoseReplyIsLostArrivesOnce) {
  ASSERT_TRUE(server.setFaults(R"([{"kind":"close","command":"GiftCmd","after":true}])"));
  gifts()->doSendAction(kFriendUid, kNail);
  EXPECT_EQ(gifts()->giftSendUids, kFriendUid);
  ASSERT_TRUE(settled());
  EXPECT_GE(commandsSeen("GiftCmd"), 2);  // sent again after the lost reply
  // Sent again as the same bytes: the server knows the repeat by its body.
  std::vector<std::string> sent;
  for (const auto& request : server.captured()) {
    if (std::find(request.commands.begin(), request.commands.end(), "GiftCmd") !=
        request.commands.end()) {
      sent.push_back(request.body);
    }
  }
  ASSERT_GE(sent.size(), 2u);
  for (const std::string& body : sent) EXPECT_EQ(body, sent.front());
  EXPECT_EQ(gifts()->giftSendUids, kFriendUid);
  ASSERT_TRUE(loginAndLoad(kFriendUid, "mail-friend-device"));
  ASSERT_EQ(gifts()->giftRecive->count(), 1u);
  auto* gift = static_cast<CCDictionary*>(gifts()->giftRecive->objectAtIndex(0));
  EXPECT_EQ(gift->valueForKey("gameuid")->intValue(), me);
}

TEST_F(Mailbox, LocalChangesShowAtOnceAndARefusalTakesThemBack) {
  // Not friends: the server refuses both sends, the last undone first.
  gifts()->doSendAction("12,34", kNail);
  EXPECT_EQ(gifts()->giftSendUids, "12,34");
  gifts()->doSendAction("56", kNail);
  EXPECT_EQ(gifts()->giftSendUids, "12,34,56");
  gifts()->doRequestAction("", "", kNail);
  EXPECT_EQ(gifts()->giftRequestUids, "");
  ASSERT_TRUE(settled());
  EXPECT_EQ(gifts()->giftSendUids, "");
  const std::string asked = lastBodyWith("\"request\"");
  EXPECT_NE(asked.find("\"uidList\":[\"\"]"), std::string::npos) << asked;
  EXPECT_EQ(asked.find("gameuidList"), std::string::npos) << asked;

  // The speed-up moves the wait's start back at once; then an accept
  // starts the wait again from now.
  mail("gift", kNail, 20);
  mail("gift", 100005, 10);
  ASSERT_TRUE(reload());
  gifts()->doAcceptAction(0);
  EXPECT_NEAR(gifts()->acceptTime, TillKeep::CommUtil::getCurrentTime(), 1);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(server.setPlayer(me, "{\"points\":5}"));
  gifts()->doSpeedUpAction();
  EXPECT_NEAR(gifts()->acceptTime, TillKeep::CommUtil::getCurrentTime() - 43200, 1);
  EXPECT_FALSE(gifts()->acceptTime + 43200 - TillKeep::CommUtil::getCurrentTime() > 0);
  gifts()->doAcceptAction(0);
  EXPECT_NEAR(gifts()->acceptTime, TillKeep::CommUtil::getCurrentTime(), 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
  ASSERT_TRUE(reload());
  EXPECT_EQ(gifts()->giftRecive->count(), 0u);
  EXPECT_EQ(player()->points, 3);
}

}  // namespace

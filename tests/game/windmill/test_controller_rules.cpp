// The windmill help controller on its own: what a record sets, the level
// tables, the refresh tick, the daily settings, the rules of sending and
// collecting, the list builders and the invitations.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/Channel.h"

namespace windmill {
namespace {

using engine2d::CCArray;
using TillKeep::TKWinnowerController;
using TillKeep::TKWinnowerPlayer;

// Current time from CommUtil, in the units the records' times use; the tests add 600 for a time
// still ahead and subtract 3 * 86400 for three days back.
int now() { return TillKeep::CommUtil::getCurrentTime(); }

// Parses JSON text into the dictionary that start() reads; cases give values both quoted and bare,
// so the controller is exercised on either form.
engine2d::CCDictionary* record(const std::string& json) {
  return TillKeep::TKJsonReply::parse(json);
}

// Row i cast to a winnower player; the rows the controller's list builders fill hold these, keyed
// here by position.
TKWinnowerPlayer* at(CCArray* rows, unsigned int i) {
  return dynamic_cast<TKWinnowerPlayer*>(rows->objectAtIndex(i));
}

class WindmillRules : public dlgtest::DlgTest {
 protected:
  // The base setup runs first and a fatal failure there stops the rest; starting from an empty
  // record gives each test the defaults, and the login time is set to now so start() does not
  // clear the day's settings.
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    wind = TKWinnowerController::shared();
    wind->start(record("{}"));
    session()->snsFriendList->removeAllObjects();
    me()->lastLoginTime = now();
  }
  // The controller is stopped and the shared session's friends cleared, so friends added by one
  // test do not show in the next test's lists.
  void TearDown() override {
    wind->stop();
    session()->snsFriendList->removeAllObjects();
    DlgTest::TearDown();
  }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  /// A friend who plays, known on the social network as `name`.
  void friendPlays(int gameuid, const std::string& name, int reserve2 = 0) {
    TillKeep::TKPlayer* player = TillKeep::TKPlayer::create();
    player->gameuid = gameuid;
    player->facebookId = "sns" + std::to_string(gameuid);
    player->reserveValue2 = reserve2;
    session()->snsFriendList->addObject(player);
    network.push_back({player->facebookId, name});
  }
  // All names gathered by friendPlays reach the controller in one network result, as if the social
  // network had just answered.
  void networkArrives() {
    TKFacebookRequestResult* result = TKFacebookRequestResult::create();
    for (const auto& f : network) result->addFriend(f.first, f.second, "", "");
    wind->onFBConnectResultNotified(result);
  }

  TKWinnowerController* wind = nullptr;
  std::vector<std::pair<std::string, std::string>> network;
};

// Level is tint_b plus one whether quoted or bare: "0" gives 1, "3" gives 4, 4 gives 5, and an
// unreadable "x" gives 1 like an empty record; an empty sendItem falls back to "100020".
TEST_F(WindmillRules, ARecordSetsTheStateAndTheLevelTables) {
  struct Case {
    const char* json;
    int level, cash, friends, materials, limit;
    std::string sendItem;
    bool asked;
  } cases[] = {
      {R"({"tint_b":"0","sendItem":""})", 1, 25, 1, 1, 5, "100020", false},
      {R"({"tint_b":"3","sendItem":"100011","str_a":"7"})", 4, 400, 7, 8, 20, "100011", true},
      {R"({"tint_b":4})", 5, 50, 5, 5, 30, "100020", false},
      {R"({"tint_b":"x"})", 1, 25, 1, 1, 5, "100020", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    wind->start(record(c.json));
    EXPECT_EQ(wind->getLevel(), c.level);
    EXPECT_EQ(wind->getLevelUpCashNeed(), c.cash);
    EXPECT_EQ(wind->getLevelUpFriendNeed(c.level), c.friends);
    EXPECT_EQ(wind->getLevelUpMaterialCnt(), c.materials);
    EXPECT_EQ(wind->getLevelUpDailyLimit(c.level), c.limit);
    EXPECT_EQ(wind->getSendItem(), c.sendItem);
    EXPECT_EQ(wind->isAskedForHelp(), c.asked);
  }
  // Outside levels 1 to 5 the level-up daily limit falls back to 5.
  EXPECT_EQ(wind->getLevelUpDailyLimit(0), 5);
  EXPECT_EQ(wind->getLevelUpDailyLimit(6), 5);
  // The daily limit becomes the table's limit for the next level: level 3 takes level 4's 20,
  // level 4 takes level 5's 30, and level 5, with no level 6, takes the fallback 5.
  for (auto [level, next] : {std::pair{1, 10}, {2, 15}, {3, 20}, {4, 30}, {5, 5}}) {
    wind->setLevel(level);
    wind->refreshDailyLimit();
    EXPECT_EQ(wind->getDailyLimit(), next) << "level " << level;
  }
  // The invited friends are the values of "str_d".
  wind->start(record(R"({"str_d":{"a":"1","b":"2","c":"3"}})"));
  // Only the values are counted; the keys "a", "b" and "c" do not matter.
  EXPECT_EQ(wind->getFriendListDic()->count(), 3u);
}

TEST_F(WindmillRules, TheRefreshTickRunsWhileSendTimesAreKnown) {
  // An empty record schedules no refresh and knows no send time, so every lookup gives 0.
  wind->start(record(R"({})"));
  EXPECT_FALSE(wind->isRefreshScheduled());
  EXPECT_EQ(wind->getSendTime(5), 0);
  wind->addSendPlayer(5, now() + 100);  // no send times: nothing kept
  EXPECT_EQ(wind->getSendTime(5), 0);
  // One send time in the record is enough to schedule the tick, and the lookup returns that time
  // as given.
  wind->start(record(R"({"sendList":{"5":"2000000000"}})"));
  EXPECT_TRUE(wind->isRefreshScheduled());
  EXPECT_EQ(wind->getSendTime(5), 2000000000);
  // An empty sendList stops the tick again.
  wind->start(record(R"({"sendList":{}})"));
  EXPECT_FALSE(wind->isRefreshScheduled());
}

TEST_F(WindmillRules, AStoreChannelLeavesTheControllerAsItWas) {
  // Level 3 is set first so that an unchanged level can be told apart from the inner record's
  // level 1.
  wind->start(record(R"({"tint_b":"2"})"));
  {
    gamekit::ScopedChannel store("quellan");
    wind->start(record(R"({"tint_b":"0"})"));
    EXPECT_EQ(wind->getLevel(), 3);
  }
  // The channel platform is reset after the scope so later tests run without the store channel.
  gamekit::resetChannelPlatform();
}

TEST_F(WindmillRules, TheFirstLoadOfADayClearsTheDaysSettings) {
  TillKeep::TKStaticData* settings = TillKeep::TKStaticData::shared();
  // Both flags are set to 1 before each round; a login three days back makes start() clear both, a
  // login now keeps them.
  for (auto [lastLogin, cleared] : {std::pair{now(), false}, {now() - 3 * 86400, true}}) {
    settings->setInt("winnowerFeed", 1);
    settings->setInt("winnowerRefresh", 1);
    me()->lastLoginTime = lastLogin;
    wind->start(record("{}"));
    EXPECT_EQ(settings->getInt("winnowerFeed", 0), cleared ? 0 : 1);
    EXPECT_EQ(settings->getInt("winnowerRefresh", 0), cleared ? 0 : 1);
  }
}

TEST_F(WindmillRules, SendingAndCollectingRules) {
  const int later = now() + 600;
  // While the end time is ahead, any friend may be sent help, even one whose reserve2 is 0.
  wind->start(record(R"({"endTime":")" + std::to_string(later) + R"("})"));
  EXPECT_TRUE(wind->canSend(0));
  // Once the end time has passed, only reserve2 above 246 may be sent to: 246 is refused, 247
  // allowed.
  wind->setEndTime(now() - 1);
  EXPECT_FALSE(wind->canSend(246));
  EXPECT_TRUE(wind->canSend(247));

  TKWinnowerPlayer* help = TKWinnowerPlayer::create();
  help->winnowerState = 1;
  help->winnowerTime = later;
  // With a limit of 5, a help is collectable only while fewer than 5 were collected today, its
  // status is 1 and its time is still ahead; a time equal to now, status 2 or -1, and a null
  // record are all refused.
  wind->setDailyLimit(5);
  struct Case {
    int received, status, time;
    bool collectable;
  } cases[] = {{0, 1, later, true},  {4, 1, later, true},  {5, 1, later, false},
               {0, 2, later, false}, {0, 1, now(), false}, {0, -1, 0, false}};
  for (const Case& c : cases) {
    wind->setReceivedToday(c.received);
    help->winnowerState = c.status;
    help->winnowerTime = c.time;
    EXPECT_EQ(wind->canReceivePoint(help), c.collectable)
        << c.received << " " << c.status << " " << c.time;
  }
  EXPECT_FALSE(wind->canReceivePoint(nullptr));
}

TEST_F(WindmillRules, TheListPutsWaitingHelpsFirstAndMarksWhoMayGetHelp) {
  const int later = now() + 600;
  friendPlays(1, "Ann");
  friendPlays(2, "Bob");
  friendPlays(3, "Cid");
  friendPlays(4, "Dee", 100);
  friendPlays(5, "");  // no name on the network: not listed
  // Daily limit 5, Bob (2) sent to today, Cid's (3) help waiting with a time ahead, Ann's (1) help
  // with time 5 long passed, and a receive record from 9, who is not a friend in the session.
  wind->start(record(R"({"dailyLimit":"5","endTime":")" + std::to_string(later) +
                     R"(","sendList":{"2":")" + std::to_string(later) +
                     R"("},"receiveList":{"3":{"status":"1","time":")" + std::to_string(later) +
                     R"(","facebookId":"sns3"},"1":{"status":"1","time":"5","facebookId":"sns1"},)"
                     R"("9":{"status":"1","time":")" + std::to_string(later) +
                     R"(","facebookId":"sns9"}}})"));
  networkArrives();
  EXPECT_TRUE(wind->canReceive());
  CCArray* rows = CCArray::create();
  wind->parseTableViewData(rows);
  // Waiting first (3, then 1 whose time passed), then Bob and Dee; the
  // stranger 9 leaves the receive list.
  ASSERT_EQ(rows->count(), 4u);
  EXPECT_EQ(at(rows, 0)->gameuid, 3);
  EXPECT_EQ(at(rows, 1)->gameuid, 1);
  EXPECT_EQ(at(rows, 2)->gameuid, 2);
  EXPECT_EQ(at(rows, 3)->gameuid, 4);
  // Of the three receive records, 9 is dropped and 3 and 1 stay.
  EXPECT_EQ(wind->getReceiveList()->count(), 2u);
  EXPECT_EQ(at(rows, 0)->snsName, "Cid");
  EXPECT_FALSE(at(rows, 0)->winnowerFlag) << "its help still waits";
  EXPECT_TRUE(at(rows, 1)->winnowerFlag) << "a passed help is a plain friend";
  EXPECT_FALSE(at(rows, 2)->winnowerFlag) << "sent today";
  EXPECT_TRUE(at(rows, 3)->winnowerFlag);
  // Sendable: both waiting records and Dee, not Bob.
  EXPECT_EQ(wind->getSendableList()->count(), 3u);
  // Two rows are marked, Ann and Dee: Cid's help still waits and Bob was sent to today.
  EXPECT_EQ(wind->getSendAllDataCnt(), 2);
  // After the run only Dee's kind (reserve2 above 246) would be marked.
  wind->setEndTime(now() - 1);
  rows = CCArray::create();
  wind->parseTableViewData(rows);
  EXPECT_EQ(wind->getSendAllDataCnt(), 0);

  // Today's helps are in: nothing is collectable.
  wind->setReceivedToday(5);
  // The 5 collected equal the record's daily limit of 5.
  EXPECT_FALSE(wind->canReceive());
}

TEST_F(WindmillRules, InvitationsMarkFiftyAndTheInvitedLeave) {
  TKFacebookRequestResult* others = TKFacebookRequestResult::create();
  // Sixty ids from "100" to "159", then "12"; the list keeps that order.
  for (int i = 0; i < 60; ++i) others->addFriend(std::to_string(100 + i), "P" + std::to_string(i), "", "");
  others->addFriend("12", "Short", "", "");
  wind->onGetFBAppFriendList(others);
  CCArray* rows = CCArray::create();
  wind->parseInviteViewData(rows);
  ASSERT_EQ(rows->count(), 61u);
  ASSERT_NE(wind->getInviteIdArr(), nullptr);
  // Only the first 50 rows are marked: row 49 is, row 50 is not.
  EXPECT_EQ(wind->getInviteIdArr()->count(), 50u);
  EXPECT_TRUE(at(rows, 49)->winnowerFlag);
  EXPECT_FALSE(at(rows, 50)->winnowerFlag);
  // "12" is not invited though "120" is: only whole ids leave the list.
  wind->removeFormInviteData("100");
  // The 49 marked ids left, "101" to "149", are invited and the marks cleared; 61 less 49 leaves
  // 12 rows as friends not yet invited.
  wind->doInviteAct();
  EXPECT_EQ(wind->getInviteIdArr()->count(), 0u);
  ASSERT_NE(wind->getNoFriendData(), nullptr);
  EXPECT_EQ(wind->getNoFriendData()->count(), 12u);  // 100, 150..159 and "12" stay
  // Looks for "12" by account id rather than by position.
  bool shortStays = false;
  for (unsigned int i = 0; i < wind->getNoFriendData()->count(); ++i) {
    shortStays = shortStays || at(wind->getNoFriendData(), i)->facebookId == "12";
  }
  EXPECT_TRUE(shortStays);
}

}  // namespace
}  // namespace windmill

// The server-wide activities: which events a login's "openparams" switch on,
// the readers of the event, ranking and invitation replies (server order
// kept in the parallel arrays), the claim questions, the time-left text and
// the mate reward by rank; against the local game server the requests of a
// login, the rankings, a rank reward paid once and the invitations; the
// football counters.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKWorldCupController.h"
#include "Dev/TKDevPanel.h"
#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Support/TKSocialClient.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "game/iso/IsoServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"
#include "network/HttpClient.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::CCNotificationQueueTS;
using TillKeep::CommUtil;
using TillKeep::TKGlobalActivityController;

namespace {

using Texts = std::vector<std::string>;

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

Texts texts(CCArray* array) {
  Texts out;
  for (unsigned int i = 0; array != nullptr && i < array->count(); ++i) {
    auto* text = dynamic_cast<CCString*>(array->objectAtIndex(i));
    out.push_back(text != nullptr ? text->getCString() : "?");
  }
  return out;
}

std::string field(CCDictionary* dict, const char* key) {
  auto* text = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return text != nullptr ? text->getCString() : "<none>";
}

// A command's result as the sender hands it over: {"data": <reply data>}.
TillKeep::TKNetResult* reply(const std::string& json) {
  CCDictionary* data = TillKeep::TKJsonReply::parse(json);
  EXPECT_NE(data, nullptr) << json;
  CCDictionary* result = CCDictionary::create();
  if (data != nullptr) result->setObject(data, "data");
  return TillKeep::TKNetResult::create(0, result);
}

std::string at(int seconds) { return std::to_string(CommUtil::getCurrentTime() + seconds); }

// Counts "MGlobalRankListSuccess" and keeps its last object.
class RankListener : public CCObject {
 public:
  RankListener() {
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(RankListener::onRankList), "MGlobalRankListSuccess", nullptr);
  }
  ~RankListener() override {
    CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(
        this, "MGlobalRankListSuccess");
  }
  void onRankList(CCObject* object) {
    ++posts;
    last = dynamic_cast<CCDictionary*>(object);
  }
  int posts = 0;
  CCDictionary* last = nullptr;
};

class ActivityRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    engine2d::CCPoolManager::sharedPoolManager()->push();
    gamekit::useGameResources();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
    TillKeep::TKGameObjectManager::shared()->reset();
    state()->reset();
  }
  void TearDown() override {
    state()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // A login's "openparams" read again by the activity state. Only the keys
  // that send no request are used here; the others are tried against the
  // local server below.
  void login(const std::string& openparams) {
    TillKeep::TKGameObjectManager::shared()->getSession()->openparams = openparams;
    state()->initData();
  }
};

TEST_F(ActivityRules, OpenparamsSwitchTheEventsOnInTheirOrder) {
  // NPC-order double reward on: its end and the first tab.
  login("NPCOrderDoubleActivity:" + at(600) + ",,junk");
  // The params are comma-separated "key:value" pairs; this expects the empty entry and the
  // colonless "junk" to be ignored, while the NPC end of now+600 sets the end time, the
  // any-activity flag and the first tab together.
  EXPECT_EQ(state()->getActivityKind(), "npcOrder");
  EXPECT_EQ(state()->getEndTime(), CommUtil::getCurrentTime() + 600);
  EXPECT_TRUE(state()->hasActivity());
  EXPECT_EQ(state()->getcanShowFirstTab(), 1);
  EXPECT_FALSE(state()->isOrderCarDoubleReward());

  // Only the truck-order double reward: its own kind, the current kind stays.
  state()->reset();
  login("orderCarDoubleReward:" + at(300));
  // After a reset the kind reads "1_SW"; the truck-order key leaves that kind alone and fills its
  // own kind and end time instead.
  EXPECT_EQ(state()->getActivityKind(), "1_SW");
  EXPECT_EQ(state()->getOrderCarKind(), "carOrder");
  EXPECT_EQ(state()->getOrderCarEndTime(), CommUtil::getCurrentTime() + 300);
  EXPECT_TRUE(state()->hasActivity());
  EXPECT_TRUE(state()->isOrderCarDoubleReward());
  EXPECT_EQ(state()->getcanShowFirstTab(), 1);
  // A missing key leaves it on; an end in the past switches it off.
  login("");
  // A login without the key leaves the earlier state as it was; only a key with an end already
  // past switches the reward off.
  EXPECT_TRUE(state()->isOrderCarDoubleReward());
  login("orderCarDoubleReward:" + at(-5));
  EXPECT_FALSE(state()->isOrderCarDoubleReward());
  EXPECT_EQ(state()->getOrderCarKind(), "carOrder");  // nothing clears the kind
  // A relogin that finds nothing on keeps the any-activity flag.
  EXPECT_TRUE(state()->hasActivity());

  // An NPC end in the past, or none, switches nothing on.
  state()->reset();
  login("NPCOrderDoubleActivity:" + at(-1) + ",FacebookFeedActivity:0,TrainOrderActivity:2");
  // An NPC end of now-1 counts as over, so the kind stays "1_SW" and the end 0. The other two keys
  // switch nothing on here, but they are still kept in the parsed login params and can be read by
  // key.
  EXPECT_EQ(state()->getActivityKind(), "1_SW");
  EXPECT_FALSE(state()->hasActivity());
  EXPECT_EQ(state()->getEndTime(), 0);
  ASSERT_NE(state()->getLoginParams(), nullptr);
  EXPECT_EQ(field(state()->getLoginParams(), "TrainOrderActivity"), "2");
}

TEST_F(ActivityRules, TrainReplyKeepsTheServerOrderAndReplacesTheArrays) {
  // Key order in these JSON objects matters: awardSelf lists 30, 5, 15 and the arrays must keep
  // that order rather than sort it, and rankList gives "1" before "0", so row 0 must be gameuid
  // "b".
  const std::string event = R"({"data":{"TrainOrderActivity":{"endTime":"1900000000",
    "awardEndTime":"1900086400","awardSelf":{"30":"100028:2","5":"100021:300","15":"100020:5"},
    "awardRank":{"10":"100020:10","3":"100020:30"},"userAward":"5,15","awardAll":"100021:1000",
    "awardAllLimit":"200","totalPoints":"57","userNum":"16","userAwardAll":"1",
    "userRankAward":"1","rankAward":"100020:30",
    "rankListAll":{"myRankInfo":{"rank":"2","score":"16"},
      "rankList":{"1":{"gameuid":"b"},"0":{"gameuid":"a"}}}}}})";
  state()->onGetTrainOrderActivityData(reply(event));
  state()->onGetTrainOrderActivityData(reply(event));  // refilled, not appended
  // Thresholds and rewards are parallel arrays: index i of one pairs with index i of the other,
  // e.g. threshold "5" with "100021:300".
  EXPECT_EQ(texts(state()->getTierThresholds()), (Texts{"30", "5", "15"}));
  EXPECT_EQ(texts(state()->getTierRewards()), (Texts{"100028:2", "100021:300", "100020:5"}));
  EXPECT_EQ(texts(state()->getRankBrackets()), (Texts{"10", "3"}));
  // userAward "5,15" is split at its commas into the claimed thresholds.
  EXPECT_EQ(texts(state()->getClaimedThresholds()), (Texts{"5", "15"}));
  EXPECT_EQ(state()->getEndTime(), 1900000000);
  EXPECT_EQ(state()->getAwardEndTime(), 1900086400);
  EXPECT_EQ(state()->getAllAward(), "100021:1000");
  EXPECT_EQ((std::vector<int>{state()->getAllAwardLimit(), state()->getAllTotalPoints(),
                              state()->getUserNum()}),
            (std::vector<int>{200, 57, 16}));
  // userAwardAll "1" reads as the global award taken, userRankAward "1" as the rank award taken,
  // and rankAward is taken as the place's reward text unchanged.
  EXPECT_TRUE(state()->isAllAwardTaken());
  ASSERT_EQ(state()->getRankRows()->count(), 2u);
  EXPECT_EQ(field(static_cast<CCDictionary*>(state()->getRankRows()->objectAtIndex(0)), "gameuid"),
            "b");
  EXPECT_EQ(field(state()->getMyRankInfo(), "score"), "16");
  // The train event's own place, what it pays and whether it was taken; a
  // player who delivered took part.
  EXPECT_EQ(state()->getMyRank(), 2);
  EXPECT_EQ(state()->getMyRankReward(), "100020:30");
  EXPECT_EQ(state()->getRankAwardTaken(), 1);
  // Contributed is 1 here because userAward is "5,15"; the next test shows which texts count as no
  // contribution.
  EXPECT_EQ(state()->getContributed(), 1);

  // A reply without its event dictionary, or without "data", changes nothing.
  state()->onGetTrainOrderActivityData(reply(R"({"data":{"ContributeActivity":{}}})"));
  state()->onGetTrainOrderActivityData(reply(R"({"x":1})"));
  state()->onGetTrainOrderActivityData(nullptr);
  // The three replies that lack the event dictionary, lack "data" or are null all leave the three
  // tiers read before.
  EXPECT_EQ(state()->getTierThresholds()->count(), 3u);
}

TEST_F(ActivityRules, ContributionReplyReadsContributedRankAndMissingValuesAsZero) {
  // Each case holds a userAward text, the expected contributed flag and the expected claimed list.
  struct Case {
    const char* userAward;
    int contributed;
    Texts claimed;
  };
  for (const Case& c : {Case{"0", 0, {"0"}}, Case{"", 0, {""}}, Case{"0,0", 1, {"0", "0"}},
                        Case{"10,30", 1, {"10", "30"}}}) {
    state()->reset();
    state()->onGetContributeActivityData(reply(
        std::string(R"({"data":{"ContributeActivity":{"endTime":"5","userAward":")") +
        c.userAward +
        R"(","activityItem":"100001","activityItemAwardId":"100021","activityItemAwardNum":"5",
        "userRankAward":"1","rankListAll":{"myRankInfo":{"rank":"4"},"rankList":{}}}}})"));
    // Only the exact texts "0" and "" read as no contribution; "0,0" counts as one even though
    // both parts are zero.
    EXPECT_EQ(state()->getContributed(), c.contributed) << c.userAward;
    // Claimed is a plain comma split, so "" gives one empty entry rather than an empty list.
    EXPECT_EQ(texts(state()->getClaimedThresholds()), c.claimed) << c.userAward;
    // Numbers missing from the reply read as 0, e.g. userNum here.
    EXPECT_EQ(state()->getUserNum(), 0);  // no "userNum"
    EXPECT_EQ(state()->getMyRank(), 4);
    EXPECT_EQ(state()->getRankAwardTaken(), 1);
    EXPECT_EQ(state()->getActivityItem(), 100001);
    EXPECT_EQ(state()->getActivityItemAwardNum(), 5);
  }
  // Contributed is never reset by a later reply.
  state()->onGetContributeActivityData(
      reply(R"({"data":{"ContributeActivity":{"userAward":"0"}}})"));
  // This reply's userAward "0" would alone read as 0, yet the 1 left by the last case stays.
  EXPECT_EQ(state()->getContributed(), 1);
}

TEST_F(ActivityRules, RankingReplyReplacesRowsPicksTheBracketAndPosts) {
  // The contribution reply supplies the brackets 1, 5 and 20 that the train ranking handler then
  // picks from: both events read and write one shared set of values.
  state()->onGetContributeActivityData(reply(
      R"({"data":{"ContributeActivity":{"awardRank":{"1":"r1","5":"r5","20":"r20"}}}})"));
  // Made after the contribution reply so that it counts only the ranking posts.
  RankListener listener;
  struct Case {
    int rank;
    std::string reward;
  };
  // Equal to a bracket picks it; between brackets the next; above all keeps.
  for (const Case& c : {Case{5, "r5"}, Case{1, "r1"}, Case{6, "r20"}, Case{21, "r20"},
                        Case{0, "r1"}}) {
    // Worked cases: rank 6 lies above bracket 5, so the next bracket, 20, pays "r20"; rank 21 is
    // above every bracket and keeps the reward of the previous case; rank 0 picks the first
    // bracket "r1". Each reply replaces the two rows instead of adding to them.
    state()->onGetTrainOrderRankList(reply(
        R"({"data":{"totalPoints":"77","rankList":{"0":{"rank":"1"},"1":{"rank":"2"}},
        "myRankInfo":{"rank":")" + std::to_string(c.rank) + R"("}}})"));
    EXPECT_EQ(state()->getMyRankReward(), c.reward) << c.rank;
    EXPECT_EQ(state()->getRankRows()->count(), 2u);
  }
  EXPECT_EQ(state()->getAllTotalPoints(), 77);
  // The ranking time is stamped with the current time when the reply is handled, compared here in
  // whole seconds.
  EXPECT_EQ(state()->getRankListTime(), CommUtil::getCurrentTime());
  // One post for each reply that has data: five.
  EXPECT_EQ(listener.posts, 5);
  ASSERT_NE(listener.last, nullptr);
  // The posted object carries the reply's data, so totalPoints reads back as its text "77".
  EXPECT_EQ(field(listener.last, "totalPoints"), "77");
  // A reply without "data" posts nothing.
  state()->onGetTrainOrderRankList(reply(R"({"x":{}})"));
  EXPECT_EQ(listener.posts, 5);
}

TEST_F(ActivityRules, MateReplyAndRewardByRank) {
  state()->onGetMateDate(reply(R"({"data":{"AnimalMateActivity":{"endTime":")" + at(100) +
                               R"(","awardEndTime":"9","userRankAward":"0",
      "awardRank":{"3":"a","10":"b","50":"c"},
      "rankListAll":{"myRankInfo":{"score":"12"},"rankList":{"0":{"score":"20"}}}}}})"));
  // The mate event counts as existing while its endTime lies ahead; here it is now+100.
  EXPECT_TRUE(state()->bExistMateActivity());
  EXPECT_EQ(state()->getMateMyScore(), 12);
  // The score is raised locally, without a reply: 12 + 3 = 15.
  state()->addMateActMyScore(3);
  EXPECT_EQ(state()->getMateMyScore(), 15);
  EXPECT_EQ(state()->getMateRankRows()->count(), 1u);
  struct Case {
    int rank;
    const char* reward;
  };
  // The bounds are walked in server order and the first bound at or above the rank wins: rank 5
  // passes 3 and stops at 10, giving "b"; rank 3 equals its bound and gets "a"; rank 51 is above
  // every bound and gets the empty text.
  for (const Case& c : {Case{5, "b"}, Case{1, "a"}, Case{3, "a"}, Case{50, "c"}, Case{51, ""}}) {
    EXPECT_EQ(state()->getMateRewardByRank(c.rank), c.reward) << c.rank;
  }
  // Bounds listed high to low: the first one already holds rank 5.
  state()->onGetMateDate(reply(
      R"({"data":{"AnimalMateActivity":{"endTime":"1","awardRank":{"50":"c","10":"b","3":"a"}}}})"));
  EXPECT_EQ(state()->getMateRewardByRank(5), "c");
  // The endTime "1" is long past, so the event no longer exists.
  EXPECT_FALSE(state()->bExistMateActivity());
  EXPECT_EQ(state()->getMateMyScore(), 15);  // no record: the score stays
  // Without rankListAll the rows are emptied while the score is kept.
  EXPECT_EQ(state()->getMateRankRows()->count(), 0u);
  state()->onGetMateDate(reply(R"({"data":{"AnimalMateActivity":{}}})"));
  // An empty reply leaves no bound to match, so even rank 1 gets "".
  EXPECT_EQ(state()->getMateRewardByRank(1), "");
}

TEST_F(ActivityRules, InvitationReplyNeedsCodeOneAndTurnsOnlyARunningEventOn) {
  // The shared tail of the three replies: tiers in server order 3 then 1, claimed thresholds taken
  // from getAward's values, one success and today's sent ids.
  const std::string tiers = R"(,"awardDef":{"3":"b","1":"a"},"getAward":{"0":"1"},
      "successList":{"0":"77"},"sendToday":"7,8"}})";
  // Code "2" rejects the whole reply: no tiers are read and the flag stays off.
  state()->onGetFbInviteActivityData(reply(R"({"data":{"code":"2","endTime":")" + at(100) + "\"" +
                                           tiers));
  EXPECT_EQ(state()->getTierThresholds()->count(), 0u);
  EXPECT_FALSE(state()->hasFbInviteActivity());
  // Ended: the tiers are read, the flags stay off.
  state()->onGetFbInviteActivityData(reply(R"({"data":{"code":"1","endTime":")" + at(-10) + "\"" +
                                           tiers));
  EXPECT_EQ(texts(state()->getTierThresholds()), (Texts{"3", "1"}));
  EXPECT_EQ(texts(state()->getClaimedThresholds()), (Texts{"1"}));
  EXPECT_EQ(state()->getInviteSuccesses()->count(), 1u);
  EXPECT_EQ(state()->getSendToday(), "7,8");
  EXPECT_FALSE(state()->hasFbInviteActivity());
  EXPECT_FALSE(state()->hasActivity());
  // A numeric code 1 is accepted like the text "1"; with an end of now+100, both the invitation
  // flag and the any-activity flag switch on.
  state()->onGetFbInviteActivityData(reply(R"({"data":{"code":1,"endTime":")" + at(100) + "\"" +
                                           tiers));
  EXPECT_TRUE(state()->hasFbInviteActivity());
  EXPECT_TRUE(state()->hasActivity());
}

TEST_F(ActivityRules, ClaimQuestions) {
  // now is taken once so that the case tables and the controller compare against the same second.
  const int now = CommUtil::getCurrentTime();
  // Thresholds 10 and 30, so a progress of 10 reaches the first tier and 9 reaches none.
  state()->onGetContributeActivityData(
      reply(R"({"data":{"ContributeActivity":{"awardSelf":{"10":"x","30":"y"}}}})"));
  struct Global {
    bool taken;
    int progress;
    int contributed;
    int awardEnd;
    bool can;
  };
  // The first case can claim: not taken, userNum at the first threshold, contributed, and the
  // award end ahead of now. Each later case breaks one of these and must give false; an award end
  // equal to now already counts as closed.
  for (const Global& c : {Global{false, 10, 1, now + 60, true}, Global{true, 10, 1, now + 60, false},
                          Global{false, 9, 1, now + 60, false}, Global{false, 10, 0, now + 60, false},
                          Global{false, 10, 1, now, false}}) {
    state()->setAllAwardTaken(c.taken);
    state()->setUserNum(c.progress);
    state()->setContributed(c.contributed);
    state()->setAwardEndTime(c.awardEnd);
    EXPECT_EQ(state()->canGetGlobalReward(), c.can)
        << c.taken << " " << c.progress << " " << c.contributed << " " << c.awardEnd - now;
  }
  struct Rank {
    int end;
    int taken;
    const char* reward;
    int rank;
    int awardEnd;
    bool can;
  };
  // The rank claim needs the event ended (an end of now-1; an end equal to now is still running),
  // the award not taken, a non-empty reward, a rank above 0 and the claim window still open. Each
  // case after the first breaks exactly one of these.
  for (const Rank& c : {Rank{now - 1, 0, "r", 2, now + 60, true}, Rank{now, 0, "r", 2, now + 60, false},
                        Rank{now - 1, 1, "r", 2, now + 60, false},
                        Rank{now - 1, 0, "", 2, now + 60, false},
                        Rank{now - 1, 0, "r", 0, now + 60, false},
                        Rank{now - 1, 0, "r", 2, now, false}}) {
    state()->setEndTime(c.end);
    state()->setRankAwardTaken(c.taken);
    state()->setMyRankReward(c.reward);
    state()->setMyRank(c.rank);
    state()->setAwardEndTime(c.awardEnd);
    EXPECT_EQ(state()->canGetRankReward(), c.can)
        << c.end - now << " " << c.taken << " '" << c.reward << "' " << c.rank;
  }
}

TEST_F(ActivityRules, TimeLeftInDaysHoursOrHoursMinutes) {
  struct Case {
    int left;
    const char* text;
  };
  // Worked cases: 90061 s is 1 day, 1 hour and 61 s, shown "1d1h"; exactly 86400 shows hours and
  // minutes, "24h0m", while 86401 shows "1d"; 3600 shows "60m" and 3601 "1h0m"; 2 days and 1 hour
  // shows only "2d"; under a minute, zero or past shows "0m".
  for (const Case& c : {Case{90061, "1d1h"}, Case{86400, "24h0m"}, Case{86401, "1d"},
                        Case{3601, "1h0m"}, Case{3600, "60m"}, Case{59, "0m"}, Case{0, "0m"},
                        Case{-500, "0m"}, Case{2 * 86400 + 3600, "2d"}}) {
    // getLeftTime takes an absolute end, so each case adds its offset to the current time.
    EXPECT_EQ(state()->getLeftTime(CommUtil::getCurrentTime() + c.left), c.text) << c.left;
  }
}

TEST(WorldCup, PeriodsStayOffAndCountersOnlyAdd) {
  // The world-cup controller is not reset here: the counters are read first and only their
  // differences are checked, and the period end set below is cleared again at the end.
  auto* cup = TillKeep::TKWorldCupController::shared();
  EXPECT_FALSE(cup->bExistWorldCup());
  EXPECT_FALSE(cup->bExistWorldCupII());
  EXPECT_EQ(cup->getPlayBabyAnimationState(), "world_cup_state_3");
  const int cards = cup->getRedCards();
  const int balls = cup->getFootballs();
  cup->updateRedCard(1);
  // A negative amount subtracts: +1 then -3 nets -2, and cards - 2 is expected whatever the start
  // value, so no clamp at zero is expected.
  cup->updateRedCard(-3);
  cup->updateFootball(4);
  EXPECT_EQ(cup->getRedCards(), cards - 2);
  EXPECT_EQ(cup->getFootballs(), balls + 4);
  // Setting only the second period's end to now+10 switches that period on while the first stays
  // off; setting it back to 0 leaves it off for later tests.
  cup->setWorldCupIIEndTime(CommUtil::getCurrentTime() + 10);
  EXPECT_TRUE(cup->bExistWorldCupII());
  EXPECT_FALSE(cup->bExistWorldCup());
  cup->setWorldCupIIEndTime(0);
}

// -- against the local game server -------------------------------------------------

class ActivityServer : public isotest::IsoServerTest {
 protected:
  void SetUp() override {
    IsoServerTest::SetUp();
    // Stops here when the base setup already failed fatally.
    if (HasFatalFailure()) return;
    state()->reset();
  }
  void TearDown() override {
    state()->reset();
    IsoServerTest::TearDown();
  }
  // Starts a run of an activity now (POST /control/activity).
  void startRun(const std::string& key, const std::string& action = "start") {
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity",
                                   "{\"key\":\"" + key + "\",\"action\":\"" + action + "\"}",
                                   &answer))
        << answer;
  }
  // Adds score for one player through the same control endpoint.
  void score(const std::string& key, int gameuid, int amount) {
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity",
                                   "{\"key\":\"" + key + "\",\"action\":\"score\",\"gameuid\":" +
                                       std::to_string(gameuid) +
                                       ",\"score\":" + std::to_string(amount) + "}",
                                   &answer))
        << answer;
  }
  // Logs in and loads the farm, which hands the login data to the session
  // (and so runs the activity state's initData).
  bool login(int serial) {
    // The same account and device are used every time, and only the serial differs from one login
    // to the next.
    if (!gamekit::ServerFarmEnv::login("dev:activity-player", "activity-device", serial)) {
      return false;
    }
    loadFarm();
    return true;
  }
  // The game user id the server gives the test's player.
  int me() { return atoi(field(loginData(), "gameuid").c_str()); }
  // Pumps for 300 ms with a condition that is never true, so that late requests arrive before an
  // exact count is checked.
  static void settle() { gamekit::pumpUntil([] { return false; }, std::chrono::milliseconds(300)); }
  // The player's points as the login data reports them, so a change only shows after a new login.
  int cash() { return atoi(field(loginData(), "points").c_str()); }
};

TEST_F(ActivityServer, ALoginAsksTheDataOfTheRunningEventsAndReadsIt) {
  ASSERT_TRUE(login(1));  // the player exists
  const int gameuid = me();
  startRun("ContributeActivity");
  startRun("AnimalMateActivity");
  startRun("orderCarDoubleReward");
  score("ContributeActivity", gameuid, 12);
  score("AnimalMateActivity", gameuid, 3);
  // Counted before the second login, so only that login's requests count: the contribution and
  // mate requests make two, and the truck-order double reward sends none.
  const int before = commandsSeen("other/ActivityBase");
  ASSERT_TRUE(login(2));
  // Waits for both replies: the mate end above 0, and the shared end above 1, which initData holds
  // until the reply arrives.
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getMateEndTime() > 0 && state()->getEndTime() > 1; }));
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 2);
  // The animal-mate command names the activity before the action; the
  // contribution's the action first.
  const std::string mate = lastBodyWith("AnimalMateActivity");
  EXPECT_LT(mate.find("activitykey"), mate.find("\"action\""));
  const std::string contribute = lastBodyWith("\"ContributeActivity\"");
  EXPECT_GT(contribute.find("activitykey"), contribute.find("\"action\""));

  // With both the contribution and the mate event running, the kind ends as the mate's.
  EXPECT_EQ(state()->getActivityKind(), "animalMate");
  EXPECT_TRUE(state()->isOrderCarDoubleReward());
  EXPECT_EQ(texts(state()->getTierThresholds()), (Texts{"10", "30", "60", "100", "150"}));
  EXPECT_EQ(texts(state()->getRankBrackets()), (Texts{"1", "5", "20"}));
  // userNum follows the score of 12 posted for the contribution run, and the single scoring player
  // holds rank 1.
  EXPECT_EQ(state()->getUserNum(), 12);
  EXPECT_EQ(state()->getContributed(), 1);
  EXPECT_EQ(state()->getMyRank(), 1);
  EXPECT_EQ(state()->getActivityItem(), 100001);
  EXPECT_GT(state()->getEndTime(), CommUtil::getCurrentTime());
  EXPECT_EQ(state()->getMateMyScore(), 3);
  EXPECT_TRUE(state()->bExistMateActivity());
  EXPECT_EQ(state()->getMateRewardByRank(1), "100020:30");
  // The first tier reached with a contribution, the claim still open.
  EXPECT_TRUE(state()->canGetGlobalReward());
}

TEST_F(ActivityServer, ThreeEventsOnAskThreeRequestsAndTheLastKindWins) {
  for (const char* key : {"TrainOrderActivity", "ContributeActivity", "AnimalMateActivity",
                          "NPCOrderDoubleActivity"}) {
    // Four runs are started, but the NPC double reward sends no request, so three requests are
    // expected.
    startRun(key);
  }
  ASSERT_TRUE(login(1));
  // The kind is set during initData, before any reply, and the last of the running events decides
  // it.
  EXPECT_EQ(state()->getActivityKind(), "animalMate");
  EXPECT_EQ(state()->getcanShowFirstTab(), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("other/ActivityBase") >= 3; }));
  // settle lets any extra request arrive before the count is checked for exactly 3.
  settle();
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 3);
  for (const char* key : {"TrainOrderActivity", "ContributeActivity", "AnimalMateActivity"}) {
    EXPECT_NE(lastBodyWith(std::string("\"") + key + "\""), "") << key;
  }
  // The train-order and contribution replies share one set of values: the
  // one that came last decides the end, a real one either way.
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() > 1; }));
  EXPECT_GT(state()->getEndTime(), CommUtil::getCurrentTime());
}

TEST_F(ActivityServer, TrainOrderStartsAtEndOneAndTheRankingReplacesItsRows) {
  ASSERT_TRUE(login(1));
  const int gameuid = me();
  // A second, befriended player is made so that the ranking has two rows.
  const int other = server.makeFriendPlayer(gameuid, "Bea");
  ASSERT_GT(other, 0);
  startRun("TrainOrderActivity");
  score("TrainOrderActivity", gameuid, 4);
  score("TrainOrderActivity", other, 9);
  // Writing openparams directly and calling initData again asks for the train-order event alone,
  // without a new login.
  session()->openparams = "TrainOrderActivity:1";
  const int before = commandsSeen("other/ActivityBase");
  state()->initData();
  EXPECT_EQ(state()->getActivityKind(), "trainOrder");
  EXPECT_EQ(state()->getEndTime(), 1);  // until the reply
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() > 1; }));
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 1);
  const std::string asked = lastBodyWith("\"TrainOrderActivity\"");
  // The train-order command puts the action before activitykey, like the contribution's and unlike
  // the mate's.
  EXPECT_LT(asked.find("\"action\""), asked.find("activitykey"));
  RankListener listener;
  // Asking twice and still finding two rows shows that the rows are replaced, not appended.
  for (int i = 1; i <= 2; ++i) {
    state()->getTrainOrderRankList("TrainOrderActivity");
    ASSERT_TRUE(gamekit::pumpUntil([&] { return listener.posts == i; }));
    ASSERT_EQ(state()->getRankRows()->count(), 2u);
  }
  // Row 0 holds the other player's higher score of 9; the total is 4 + 9 = 13 and the own rank is
  // 2.
  EXPECT_EQ(field(static_cast<CCDictionary*>(state()->getRankRows()->objectAtIndex(0)), "gameuid"),
            std::to_string(other));
  EXPECT_EQ(state()->getAllTotalPoints(), 13);
  EXPECT_EQ(field(state()->getMyRankInfo(), "rank"), "2");
  EXPECT_EQ(state()->getMyRankReward(), "100020:30");  // place 2 is in the bracket "3"
}

TEST_F(ActivityServer, ARankRewardIsClaimableAfterTheRunAndPaidOnce) {
  ASSERT_TRUE(login(1));
  const int gameuid = me();
  const int other = server.makeFriendPlayer(gameuid, "Bea");
  startRun("ContributeActivity");
  score("ContributeActivity", gameuid, 5);
  score("ContributeActivity", other, 9);
  // The run is ended and the server clock moved 5 s, so the event is over when the next login
  // reads it, which the rank claim needs.
  startRun("ContributeActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  ASSERT_TRUE(login(2));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getMyRank() == 2; }));
  // The place's reward comes with the event's data: claimable at login,
  // before any ranking was asked for.
  EXPECT_EQ(state()->getRankListTime(), 0);
  EXPECT_EQ(state()->getMyRankReward(), "100020:20");
  EXPECT_TRUE(state()->canGetRankReward());
  const int cashBefore = cash();

  // The page's claim, sent twice (a second tap before the first answer).
  auto* replies = new gamekit::CommandReplies();
  replies->autorelease();
  // Both claims are sent before either answer arrives, yet the cash must rise by 20 only once.
  for (int i = 0; i < 2; ++i) {
    TillKeep::TKNetCommand* claim = TillKeep::TKNetCommand::create();
    claim->setCommand("other/ActivityBase");
    claim->add("activitykey", "ContributeActivity");
    claim->add("action", "getRankAward");
    CCDictionary* params = CCDictionary::create();
    params->setObject(CCString::create("2"), "rank");
    claim->add("activityParams", params);
    replies->attachTo(claim);
    claim->doSend();
  }
  ASSERT_TRUE(gamekit::pumpUntil([&] { return replies->answers == 2; }));
  // The new login reads the points again, and the event data it receives now marks the rank award
  // as taken.
  ASSERT_TRUE(login(3));
  EXPECT_EQ(cash(), cashBefore + 20);
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankAwardTaken() == 1; }));
  EXPECT_FALSE(state()->canGetRankReward());
}

TEST_F(ActivityServer, InvitationsAreAskedAtLoginAndAddedToTodaysIds) {
  // The run is started before the login so that initData sees it and sends exactly one request.
  startRun("FacebookFeedActivity");
  ASSERT_TRUE(login(1));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->hasFbInviteActivity(); }));
  EXPECT_EQ(texts(state()->getTierThresholds()), (Texts{"1", "3", "5", "10", "20"}));
  EXPECT_EQ(commandsSeen("other/FacebookFeedActivity"), 1);
  // Each call appends its ids to today's list at once, comma-joined, and sends one command of its
  // own: 1 + 2 = 3 requests.
  state()->doInviteAction("1,2");
  state()->doInviteAction("5,6");
  EXPECT_EQ(state()->getSendToday(), "1,2,5,6");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("other/FacebookFeedActivity") == 3; }));
  const std::string sent = lastBodyWith("sendRequest");
  // The send command puts uidList before the action and carries the second batch of ids.
  EXPECT_LT(sent.find("uidList"), sent.find("\"action\""));
  EXPECT_NE(sent.find("5,6"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ActivityServer, TheDeveloperPanelStartsAndEndsAnActivity) {
  ASSERT_TRUE(login(1));
  // Returns -1 while any HTTP request is still out, so a wait for an exact count ends only once
  // the answer has arrived.
  auto controlRequests = [&] {
    int n = 0;
    for (const auto& r : server.captured()) n += r.target == "/control/activity" ? 1 : 0;
    // Counted once its answer is in: the server stores the run before it
    // answers, and a login sent before that would not see it.
    return engine2d::extension::CCHttpClient::getInstance()->getOutstandingRequestCount() == 0 ? n : -1;
  };
  // The panel's "Activities" entry sends the start control request.
  ASSERT_TRUE(TillKeep::TKDevPanel::run("Activities", "Start ContributeActivity"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return controlRequests() == 1; }));
  ASSERT_TRUE(login(2));
  // The kind is set by initData before the reply; the end then becomes real once the reply
  // arrives.
  EXPECT_EQ(state()->getActivityKind(), "contributeActivity");
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() > 1; }));
  EXPECT_GT(state()->getEndTime(), CommUtil::getCurrentTime());

  ASSERT_TRUE(TillKeep::TKDevPanel::run("Activities", "End ContributeActivity"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return controlRequests() == 2; }));
  // The clock is moved 2 s so that the ended run lies in the past at the next login.
  ASSERT_TRUE(server.advanceClock(2));
  ASSERT_TRUE(login(3));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() < CommUtil::getCurrentTime(); }));
  // The claims stay open after the end.
  EXPECT_GT(state()->getAwardEndTime(), CommUtil::getCurrentTime());
}

}  // namespace

namespace {

TEST_F(ActivityServer, OnTheSocialNetworkTheInvitationDataIsAskedAgainAfterTheFriendsLoad) {
  startRun("FacebookFeedActivity");
  ASSERT_TRUE(login(1));  // "FacebookFeedActivity:1" in the session's openparams
  // The shared social client is purged here and again at the end, so the test starts and leaves
  // with a fresh one.
  TillKeep::TKSocialClient::purgeShared();
  TillKeep::TKSocialClient::shared()->login();
  // Pumps the loop while flushing the thread-safe notification queue on each round, with a default
  // limit of 10 s.
  auto drained = [](const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    return gamekit::pumpUntil(
        [&] {
          CCNotificationQueueTS::shared()->postNotifications(0);
          return done();
        },
        timeout);
  };
  // Logged in to the network, the next login's reading of the activities
  // goes the whole way.
  ASSERT_TRUE(drained([] { return TKUtilies::fbIsLogin(); }));
  const int before = commandsSeen("other/FacebookFeedActivity");
  // Requests are counted from this second initData, made after the network login.
  state()->initData();
  // At once, then after the own profile and friends came, the account was
  // bound and the friend list loaded.
  ASSERT_TRUE(drained([&] { return commandsSeen("other/FacebookFeedActivity") == before + 2; }))
      << commandsSeen("other/FacebookFeedActivity") - before << " invitation requests, "
      << commandsSeen("user/BindFacebookID") << " bindings";
  // At least one account binding must have been sent before the second invitation request.
  EXPECT_GE(commandsSeen("user/BindFacebookID"), 1);
  ASSERT_TRUE(drained([] { return state()->hasFbInviteActivity(); }));
  // Both registrations are over: another friend list load asks nothing.
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MFriendListLoaded",
                                                                         nullptr);
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MFBFBConnectResult",
                                                                         nullptr);
  // Half a second with a condition that is never true, so that any late request would still be
  // counted.
  drained([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(commandsSeen("other/FacebookFeedActivity"), before + 2);
  // Waits for the social client's pending work to finish before it is purged; the result is not
  // asserted.
  gamekit::pumpUntil([] { return TillKeep::TKSocialClient::shared()->pending() == 0; });
  TillKeep::TKSocialClient::purgeShared();
}

}  // namespace


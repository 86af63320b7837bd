// The login answer's part of the session with its reminders, the load-game
// answer step by step (including a reload on the same session), and the VIP
// data filling.

#include "Model/DAO/TKUserSignIn.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "SessionTestEnv.h"
#include "Support/TKLocalNotification.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GuiProbe.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKCircusManager.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/Jigsaw/mod/TKJigsawUserData.h"
#include "gamekit/GiftState.h"
#include "Controller/TKGlobalActivityController.h"
#include "gamekit/ActivityKit.h"
#include "Controller/TKMonkeyManager.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "Controller/TKTreasureController.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using sessiontest::json;
using sessiontest::kNow;
using sessiontest::strings;
using TillKeep::TKNotificationScheduler;
using Texts = std::vector<std::string>;

namespace {

class LoginLoadTest : public sessiontest::SessionTest {
 protected:
  // Each test starts with zero recorded notification requests and no scheduled reminders.
  void SetUp() override {
    SessionTest::SetUp();
    TillKeep::TKLocalNotification::shared()->resetNotifySendCount();
    TKNotificationScheduler::shared()->cancelAll();
    // Reminders due at night move to the morning: the tests run at 10:00
    // local time so that every delay they use lands in the day.
    now_ = kNow - (TillKeep::CommUtil::getHours(static_cast<int>(kNow)) - 10) * 3600LL;
    clock->set(now_);
  }
  void TearDown() override {
    // Cancels reminders so none outlive the test in the shared scheduler.
    TKNotificationScheduler::shared()->cancelAll();
    SessionTest::TearDown();
  }
  // Delays (fire time minus now) of the scheduled reminders.
  std::vector<long long> delays() {
    std::vector<long long> out;
    for (const auto& n : TKNotificationScheduler::shared()->scheduled())
      out.push_back(n.fireTime - now_);
    return out;
  }
  // Counts send requests of one kind since the last resetNotifySendCount; refused reminders still
  // count as requests.
  int requests(const char* kind) {
    return TillKeep::TKLocalNotification::shared()->getNotifyCount(kind);
  }
  // Requests summed over the ten kinds "message_inactive0" to "message_inactive9".
  int inactiveRequests() {
    int n = 0;
    for (int j = 0; j < 10; ++j) n += requests(("message_inactive" + std::to_string(j)).c_str());
    return n;
  }
  // Replaced in SetUp by the 10:00 time; delays() measures from it.
  long long now_ = kNow;
};

TEST_F(LoginLoadTest, LoginFieldsAndTheActivities) {
  // A last login of today, so this login is not a new day.
  player()->lastLoginTime = static_cast<int>(now_);
  session()->setLoginData(json(R"({"isnew":"1","openparams":"DailyMission:1,x:2",
      "payActivityData":{"productId":"p1"},"PayPackageActivityData":{"starttime":"1","endtime":"2"},
      "seedMaterial":"1:2","freightMaterial":"3:4","shopItemLimit":{"240001":"3"},
      "godReward":{"title":"t"}})"));
  TillKeep::TKGameSession* s = session();
  EXPECT_EQ(s->isNew, 1);
  EXPECT_EQ(s->openparams, "DailyMission:1,x:2");
  ASSERT_NE(s->payActivityData, nullptr);
  // The recharge-activity record reads the offer.
  EXPECT_EQ(s->rechargeActivity->getProductId(), "p1");
  ASSERT_NE(s->rechargePkgData, nullptr);
  EXPECT_EQ(s->seedMaterial, "1:2");
  EXPECT_EQ(s->freightMaterial, "3:4");
  EXPECT_EQ(s->getShopItemLimitById(240001), 3);
  ASSERT_NE(s->getgodReward(), nullptr);
  // The login ran the activity state, which read the same parameters.
  engine2d::CCDictionary* params = TillKeep::TKGlobalActivityController::shared()->getLoginParams();
  ASSERT_NE(params, nullptr);
  EXPECT_STREQ(static_cast<engine2d::CCString*>(params->objectForKey("x"))->getCString(), "2");
  EXPECT_TRUE(TillKeep::TKStaticData::shared()->getFeedGuide());
  // No "pushnotify" key, so no reminder is scheduled.
  EXPECT_TRUE(TKNotificationScheduler::shared()->scheduled().empty());  // no "pushnotify"

  // Without the offer's key the field keeps its value (null on a new session).
  TillKeep::TKGameObjectManager::shared()->reset();
  session()->setLoginData(json(R"({"payActivityData":"not a dictionary"})"));
  EXPECT_EQ(session()->rechargePkgData, nullptr);
  EXPECT_EQ(session()->payActivityData, nullptr);
  EXPECT_FALSE(session()->isRechargePkgVisible());
}

TEST_F(LoginLoadTest, GiftRequestsStartAgainOnANewDay) {
  TillKeep::TKStaticData* settings = TillKeep::TKStaticData::shared();
  settings->setInt("send_gift_times", 4);
  // With today's login the count 4 stays. A last login three days back resets it to 0.
  player()->lastLoginTime = static_cast<int>(now_);  // today
  session()->setLoginData(CCDictionary::create());
  EXPECT_EQ(settings->getInt("send_gift_times", -1), 4);
  player()->lastLoginTime = static_cast<int>(now_ - 3 * 86400);
  session()->setLoginData(CCDictionary::create());
  EXPECT_EQ(settings->getInt("send_gift_times", -1), 0);
}

TEST_F(LoginLoadTest, ReminderSchedulesByRepeat) {
  struct Case {
    const char* push;
    int repeats;            // requests under "notifyMsg1".."notifyMsg29"
    int inactive;           // requests under "message_inactive0".."9"
    std::size_t scheduled;  // reminders that got through
  } cases[] = {
      {R"({"time":"7200","message":"m","repeat":"1"})", 0, 0, 1},
      {R"({"time":"7200","message":"m","repeat":"0"})", 0, 0, 1},
      {R"({"time":"7200","message":"m"})", 0, 0, 1},
      {R"({"time":"7200","message":"m","repeat":"45","message_inactive":"back"})", 29, 10, 40},
      // The first delay is under an hour: only that one is refused.
      {R"({"time":"600","message":"m","repeat":"3","message_inactive":"i"})", 2, 10, 12},
  };
  // Each case starts from a fresh session and an empty scheduler. Request counts are not reset, so
  // they are compared as differences.
  for (const Case& c : cases) {
    TillKeep::TKGameObjectManager::shared()->reset();
    TKNotificationScheduler::shared()->cancelAll();
    int first = requests("notifyMsg");
    int repeats = 0;
    // Subtracting the counts before and adding them after gives the requests this login made over
    // notifyMsg1..notifyMsg30.
    for (int i = 1; i <= 30; ++i) repeats -= requests(("notifyMsg" + std::to_string(i)).c_str());
    int inactive = inactiveRequests();
    session()->setLoginData(json(std::string("{\"pushnotify\":") + c.push + "}"));
    for (int i = 1; i <= 30; ++i) repeats += requests(("notifyMsg" + std::to_string(i)).c_str());
    // The first reminder is requested once per login in every case, even when it is then refused.
    EXPECT_EQ(requests("notifyMsg") - first, 1) << c.push;
    // Repeat 0, 1 or absent adds no extra days. Repeat 45 adds only 29, and with 10 inactive
    // reminders gives 1 + 29 + 10 = 40 scheduled. With a 600-second first delay, repeat 3 requests
    // 2 extra days, and the scheduled count is 2 + 10 = 12.
    EXPECT_EQ(repeats, c.repeats) << c.push;
    EXPECT_EQ(inactiveRequests() - inactive, c.inactive) << c.push;
    EXPECT_EQ(TKNotificationScheduler::shared()->scheduled().size(), c.scheduled) << c.push;
  }
}

TEST_F(LoginLoadTest, RemindersBeyondTheClocksEndAreDropped) {
  // Counts before the login, to show the login adds no requests at all.
  int before = requests("notifyMsg") + requests("notifyMsg1") + inactiveRequests();
  // Now (about 2000000000) plus 2147000000 passes 2147483647, the largest 32-bit second count, so
  // every reminder is dropped before it is requested.
  session()->setLoginData(json(
      R"({"pushnotify":{"time":"2147000000","message":"m","repeat":"2","message_inactive":"i"}})"));
  EXPECT_EQ(requests("notifyMsg") + requests("notifyMsg1") + inactiveRequests(), before);
  EXPECT_TRUE(TKNotificationScheduler::shared()->scheduled().empty());
  // The train reminder fires 14 hours after the start: 2147480000 + 50400 = 2147530400, also past
  // 2147483647, so nothing is scheduled.
  session()->setLoadGameData(
      json(R"({"trainOrderReward":"coin:5","trainOrderStart":"2147480000"})"));
  EXPECT_TRUE(TKNotificationScheduler::shared()->scheduled().empty());
}

TEST_F(LoginLoadTest, ReminderDaysOfALongRepeat) {
  int before29 = requests("notifyMsg29");
  int before30 = requests("notifyMsg30");
  session()->setLoginData(json(
      R"({"pushnotify":{"time":"7200","message":"m","repeat":"45","message_inactive":"back"}})"));
  std::vector<long long> got = delays();
  ASSERT_EQ(got.size(), 40u);
  // Daily repeats: delay 7200 + i * 86400 for i from 0 to 29.
  EXPECT_EQ(got[0], 7200);
  EXPECT_EQ(got[1], 7200 + 86400);
  EXPECT_EQ(got[29], 7200 + 29LL * 86400);
  // Ten inactive reminders two days apart, the first four days after the
  // first delay.
  for (int j = 0; j < 10; ++j) EXPECT_EQ(got[30 + j], 7200 + 345600 + 172800LL * j) << j;
  EXPECT_EQ(TKNotificationScheduler::shared()->scheduled()[30].body, "back");
  // The repeats stop at notifyMsg29, so notifyMsg30 is never requested.
  EXPECT_EQ(requests("notifyMsg29") - before29, 1);
  EXPECT_EQ(requests("notifyMsg30") - before30, 0);
}

TEST_F(LoginLoadTest, TutorialStepByLevelAndProgress) {
  struct Case {
    const char* load;
    int level;
    int before;
    int expected;
  } cases[] = {{R"({"useGuide1":"3","guideInfo":""})", 5, 0, 3},
               {R"({"useGuide1":"3","guideInfo":""})", 6, 0, 0},
               {R"({"guideInfo":"FirstOrderFinished"})", 1, 2, 0},
               {R"({})", 1, 2, 2}};
  // useGuide1 "3" is taken at level 5, while at level 6 it stays 0. guideInfo "FirstOrderFinished"
  // sets 0, and a load with neither key keeps the earlier 2.
  for (const Case& c : cases) {
    TillKeep::TKGameObjectManager::shared()->reset();
    player()->level = c.level;
    session()->useGuide1 = c.before;
    session()->setLoadGameData(json(c.load));
    EXPECT_EQ(session()->useGuide1, c.expected) << c.load << " level " << c.level;
  }
}

TEST_F(LoginLoadTest, TrainReminderOnTheOwnFarmOnly) {
  struct Case {
    long long startAgo;
    bool visiting;
    int requested;
    std::vector<long long> scheduled;
  } cases[] = {{10 * 3600, false, 1, {4 * 3600}},
               {13 * 3600 + 1800, false, 1, {}},  // 30 minutes: refused
               {15 * 3600, false, 0, {}},
               {10 * 3600, true, 0, {}}};
  // A neighbour set on the game controller marks a visit to another farm, where no train reminder
  // is requested.
  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  for (const Case& c : cases) {
    TKNotificationScheduler::shared()->cancelAll();
    TillKeep::TKLocalNotification::shared()->resetNotifySendCount();
    TillKeep::TKGameController::shared()->setNeighbor(c.visiting ? neighbour : nullptr);
    int before = requests("trainIsGoing");
    // The reminder is due 14 hours after the start. Ten hours ago leaves a 4-hour delay. 13.5
    // hours ago leaves 30 minutes, which is requested but refused. 15 hours ago is already past
    // and not requested.
    session()->setLoadGameData(json(R"({"trainOrderReward":"coin:5","trainOrderStart":")" +
                                    std::to_string(now_ - c.startAgo) + "\"}"));
    EXPECT_EQ(requests("trainIsGoing") - before, c.requested) << c.startAgo;
    EXPECT_EQ(delays(), c.scheduled) << c.startAgo;
    EXPECT_EQ(session()->trainOrderReward, "coin:5");
  }
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  // On a fresh session, a load without trainOrderStart keeps neither the reward nor a start.
  TillKeep::TKGameObjectManager::shared()->reset();
  session()->setLoadGameData(json(R"({"trainOrderReward":"coin:5"})"));
  EXPECT_EQ(session()->trainOrderReward, "");
  EXPECT_EQ(session()->trainOrderStart, 0);
}

TEST_F(LoginLoadTest, PackagePlacedByDataType) {
  // 999999 and 10002 belong to no package; each other item goes to one of the four by its data
  // type.
  session()->setLoadGameData(json(R"({"package":{"item":[
      {"id":"330001","count":"1"},{"id":"100026","count":"2"},{"id":"340001","count":"3"},
      {"id":"320001","count":"4"},{"id":"200001","count":"5"},{"id":"100003","count":"6"},
      {"id":"999999","count":"7"},{"id":"10002","count":"8"}]}})"));
  TillKeep::TKGameSession* s = session();
  // Keys in the dictionary's iteration order, which the expected lists follow.
  auto keys = [](CCDictionary* d) {
    Texts out;
    engine2d::CCDictElement* e = nullptr;
    CCDICT_FOREACH(d, e) out.push_back(e->getStrKey());
    return out;
  };
  EXPECT_EQ(keys(s->cropPackage), (Texts{"330001", "100003"}));
  EXPECT_EQ(keys(s->ticketPackage), (Texts{"100026", "340001"}));
  EXPECT_EQ(keys(s->materialPackage), Texts{"320001"});
  EXPECT_EQ(keys(s->fishPackage), Texts{"200001"});
  // 999999 was read but placed nowhere, so its count is 0.
  EXPECT_EQ(s->getItemCountInPackageById(100003), 6);
  EXPECT_EQ(s->getItemCountInPackageById(999999), 0);

  // A load without a package empties the one there was.
  s->setLoadGameData(CCDictionary::create());
  EXPECT_EQ(s->cropPackage->count() + s->ticketPackage->count(), 0u);
}

TEST_F(LoginLoadTest, SessionFieldsOfTheLoad) {
  player()->offerWall = 0;
  // One load with every key the session reads, to check that each field and each other controller
  // fed from the load gets its value.
  session()->setLoadGameData(json(R"({"paylevel":"3","express":{"a":"1"},
      "expressPrice":["5","10"],"gearCnt":"4","treeRate":"0.5","saleItems":{"100003":"2"},
      "npcBuyState":{"list":"3,5"},"npcOrderlist":[{"dataid":"10"},{"dataid":"11"}],
      "SignInActivity":{"awardDef":{"1":"img7:x","2":"img8"},"sign_list":"1,2"},
      "PackageBuy":{"item":{"240001":"1"}},"TapjoyOfferWall":"1",
      "GFActivity":{"conf":{"10":"230001:5","20":"230002"},"buylv":"3","get":"10,20","close":"1"},
      "LoginSevenDayActivity":{"lastday":"2","today":"3","get":"1"},
      "achievementlist":[{"dataid":"40001","score":"7","status":"1,0,0"}],
      "collectionInfo":[{"id":"1"}],"unlock_item_list":[{"itemid":"240001"},{"x":"1"}],
      "deReward":{"k":"v"},"lotteryData":{"wheels":["w0","w1"]},"boxData":{"item":"1"},
      "giftCardInfo":{"giftInfo":{"1":"a"},"getInfo":{"20260101":"2"},"gift":{"coin":"5"},
        "albumPlayers":[{"gameuid":"61"}]},
      "gifts":{"albumPlayers":[{"gameuid":"62"}]},"conGift":{"c":"1"},
      "gearData":{"g":"1"},"gearAlbum":[{"gameuid":"63"}],
      "circusData":{"buyNum":"4","boxDetail":"100021:500,monkey","lastOpenType":"2"},"CharmRank":{"awardConfig":{"1":{"item":"100020:5"},"5":{"item":"100021:9"}}},"JigsawPuzzle":{"record":{"havetimes":"3","allTimes":"5"},"canPlay":"10051|0|10038|1"},
      "tradelist":{"0":{"dataid":"1"},"ad_cdstart":"11","point_time":"12"}})"));
  TillKeep::TKGameSession* s = session();
  EXPECT_EQ(s->paylevel, 3);
  ASSERT_NE(s->getPeddlersData(), nullptr);
  EXPECT_EQ(strings(s->expressPriceList), (Texts{"5", "10"}));
  EXPECT_EQ(s->gearCnt, 4);
  ASSERT_NE(s->gettreeRate(), nullptr);
  EXPECT_TRUE(s->hasSaleItem());
  EXPECT_STREQ(s->npcBuyState->valueForKey("list")->getCString(), "3,5");
  EXPECT_EQ(s->npcOrderList->count(), 2u);
  ASSERT_NE(s->getUserSigninData(), nullptr);
  EXPECT_EQ(s->getUserSigninData()->signList, "1,2");
  // Award keys "1" and "2" land at indexes 0 and 1, with the image id taken before any ':'
  // ("img7:x" gives "img7").
  auto image = [s](long i) {
    auto* d = dynamic_cast<CCDictionary*>(s->signInAwardImages->objectForKey(i));
    return d == nullptr ? std::string("absent") : d->valueForKey("imageid")->getCString();
  };
  EXPECT_EQ(image(0), "img7");
  EXPECT_EQ(image(1), "img8");
  // payback is absent from this load and reads 1.
  EXPECT_EQ(s->payback, 1);  // absent
  ASSERT_NE(s->packageBuyItems, nullptr);
  EXPECT_EQ(player()->offerWall, 1);
  // One fund row per conf entry. For "10":"230001:5", the level comes from the key and the item id
  // and count come from the value; "230002" has no count and gives an empty itemCount.
  ASSERT_EQ(s->growthFundList->count(), 2u);
  auto* fund = static_cast<CCDictionary*>(s->growthFundList->objectAtIndex(0));
  EXPECT_STREQ(fund->valueForKey("index")->getCString(), "0");
  EXPECT_STREQ(fund->valueForKey("level")->getCString(), "10");
  EXPECT_STREQ(fund->valueForKey("itemCount")->getCString(), "5");
  EXPECT_STREQ(fund->valueForKey("itemId")->getCString(), "230001");
  auto* noCount = static_cast<CCDictionary*>(s->growthFundList->objectAtIndex(1));
  EXPECT_STREQ(noCount->valueForKey("itemCount")->getCString(), "");
  EXPECT_EQ(s->growthFundBuyLevel, 3);
  EXPECT_EQ(s->growthFundGet, "10,20");
  EXPECT_EQ(s->growthFundClose, 1);
  // Packs lastday 2, today 3 and get 1 into one number for a single check.
  EXPECT_EQ(s->sevenDayLastDay * 100 + s->sevenDayToday * 10 + s->sevenDayGet, 231);
  EXPECT_EQ(s->userAchievementList->count(), 1u);
  EXPECT_EQ(s->pictureInfo->count(), 1u);
  // The entry without an "itemid" is skipped.
  EXPECT_EQ(strings(s->unlockItemList), Texts{"240001"});
  EXPECT_STREQ(s->deReward->valueForKey("k")->getCString(), "v");
  ASSERT_NE(s->getLotteryData(), nullptr);
  EXPECT_EQ(strings(dynamic_cast<CCArray*>(s->getLotteryData()->objectForKey("wheelsArr"))),
            (Texts{"w0", "w1"}));
  ASSERT_NE(s->getChestData(), nullptr);
  ASSERT_NE(s->getThanksLetterData(), nullptr);
  ASSERT_NE(s->getThanksLetterDataCount(), nullptr);
  ASSERT_NE(s->getGiftCardReward(), nullptr);
  // Album players in the order gift card (61), gear album (63), then gifts (62), not the order of
  // the JSON.
  EXPECT_EQ(sessiontest::gameuids(s->albumPlayerList), (Texts{"61", "63", "62"}));
  EXPECT_EQ(s->adCdStart, 11);
  EXPECT_EQ(s->pointTime, 12);
  // Counts one stall entry plus two locked cells.
  EXPECT_EQ(s->tradelist->count(), 3u);  // one stall and the two locked cells
  EXPECT_EQ(s->charmRankOpen, 1);
  EXPECT_EQ(strings(TillKeep::TKCharmRankController::shared()->getAwardRankKeys()),
            (Texts{"1", "5"}));
  // Rank 3 takes the award of key 5, "100021:9", the first award key that is not below it.
  EXPECT_EQ(TillKeep::TKCharmRankController::shared()->getCharmRankByRank(3), "100021:9");
  // The gift lists and the building gifts reach the gift controller.
  EXPECT_EQ(TillKeep::TKGiftController::shared()->conGiftList->count(), 1u);
  // The circus record reaches the circus state and the treasure boxes.
  EXPECT_EQ(TillKeep::TKCircusManager::shared()->buyNum, 4);
  // The box detail "100021:500,monkey" gives two rewards, and its "monkey" entry sets OpenMonkey.
  EXPECT_EQ(TillKeep::TKTreasureController::share()->getRewardCount(), 2);
  EXPECT_TRUE(TillKeep::TKTreasureController::share()->OpenMonkey);
  // No record in the load: the manager keeps none.
  EXPECT_EQ(TillKeep::TKMonkeyManager::shared()->getMonkeyInfo(), nullptr);
  // canPlay "10051|0|10038|1" splits into two pages; page 1's animal is 10038.
  ASSERT_EQ(s->jigsaw->getPageCnt(), 2);
  EXPECT_EQ(s->jigsaw->getAnimalId(1), "10038");
  EXPECT_EQ(s->jigsaw->getHavetimesCnt(), 3);
}

TEST_F(LoginLoadTest, SmallRulesOfTheLoad) {
  TillKeep::TKGameSession* s = session();
  // An explicit "0" is kept, unlike the 1 read when the key is absent.
  s->setLoadGameData(json(R"({"payback":"0"})"));
  EXPECT_EQ(s->payback, 0);
  player()->offerWall = 1;
  // "0" leaves the player's offerWall at 1.
  s->setLoadGameData(json(R"({"TapjoyOfferWall":"0"})"));
  EXPECT_EQ(player()->offerWall, 1);
  // The VIP data wants both dictionaries.
  s->setLoadGameData(json(R"({"vip_card":{"level":"4"}})"));
  EXPECT_EQ(s->vip->getUserData()->vipLevel, 0);
  s->setLoadGameData(json(R"({"vip_cfg":{"box_price":"9"}})"));
  EXPECT_EQ(s->vip->getUserData()->boxPrice, 1);
  s->setLoadGameData(json(R"({"vip_card":{"level":"4"},"vip_cfg":{"box_price":"9"}})"));
  EXPECT_EQ(s->vip->getUserData()->vipLevel, 4);
  EXPECT_EQ(s->vip->getUserData()->boxPrice, 9);
}

TEST_F(LoginLoadTest, AReloadReplacesRatherThanAppends) {
  const std::string load = R"({"expressPrice":["5"],"rechargeCash":[{"0":"a"}],
      "rechargeCoin":[{"0":"b"},{"0":"c"}],"unlock_item_list":[{"itemid":"1"}],
      "tradelist":{"0":{"dataid":"1","cell_type":"1"}},
      "achievementlist":[{"dataid":"40001"}]})";
  TillKeep::TKGameSession* s = session();
  // Loading the same data twice must give the counts of one load, so each list is replaced and not
  // appended to.
  s->setLoadGameData(json(load));
  s->setLoadGameData(json(load));
  EXPECT_EQ(s->expressPriceList->count(), 1u);
  EXPECT_EQ(s->rechargeCashList->count(), 1u);
  EXPECT_EQ(s->rechargeCoinList->count(), 2u);
  EXPECT_EQ(s->unlockItemList->count(), 1u);
  EXPECT_EQ(s->fbTradeCellCount, 1);
  EXPECT_EQ(s->userAchievementList->count(), 1u);
}

// ---------------------------------------------------------------------------
// VIP data filling.

TEST_F(LoginLoadTest, VipListsAndUserValues) {
  // The first dictionary is the player's VIP card data, the second the VIP configuration.
  TillKeep::TKGameVip* vip = TillKeep::TKGameVip::create();
  vip->setData(json(R"({"end_time":"5000","box_price":"1","func_info":"1|2","box_data":"100020|5",
      "buy_history":"30|1","level":"2","exp":"17"})"),
               json(R"({"box_exp":"6","box_price":"8","func_info":"1|3|2|1|9",
      "lv_cfg":"10|20","cards":{"30":"30|60|50|0|1","7":"7|14|10|1|2|3","1":"1|2|3|4"},
      "friends":"e1|Ann|icon1|5|e2|Bob|icon2|6|e3","ids":"71",
      "albumPlayers":[{"gameuid":"81"}]})"));
  CCArray* cards = vip->getCardDataList();
  // Card "30" has five numbers, so priceTier is 0, cashPrice the third number (50) and buyLimit
  // the fifth (1). Card "7" has a sixth number, 3, which is its priceTier. Card "1" with four
  // numbers is left out.
  ASSERT_EQ(cards->count(), 2u);  // the four-number card is not offered
  auto* thirty = static_cast<TillKeep::TKVipCardData*>(cards->objectAtIndex(0));
  EXPECT_EQ(thirty->cardId, 30);
  EXPECT_EQ(thirty->cashPrice, 50);
  EXPECT_EQ(thirty->buyLimit, 1);
  EXPECT_EQ(thirty->priceTier, 0);  // five numbers
  EXPECT_EQ(static_cast<TillKeep::TKVipCardData*>(cards->objectAtIndex(1))->priceTier, 3);
  // func_info "1|3|2|1|9" pairs into (1,3) and (2,1); the trailing 9 is dropped.
  ASSERT_EQ(vip->getFuncDataList()->count(), 2u);  // the odd last number is no pair
  auto* func = static_cast<TillKeep::TKVipFuncData*>(vip->getFuncDataList()->objectAtIndex(1));
  EXPECT_EQ(func->funcId, 2);
  EXPECT_EQ(func->maxUses, 1);
  EXPECT_EQ(func->listed, 1);
  // The friends text is read in groups of four. The lone trailing "e3" makes no entry, and ids are
  // matched by position, so Bob gets 0.
  ASSERT_EQ(vip->getFriendDataList()->count(), 2u);
  auto* ann =
      static_cast<TillKeep::TKVipFriendRewardData*>(vip->getFriendDataList()->objectAtIndex(0));
  auto* bob =
      static_cast<TillKeep::TKVipFriendRewardData*>(vip->getFriendDataList()->objectAtIndex(1));
  EXPECT_EQ(ann->friendName, "Ann");
  EXPECT_EQ(ann->rewardCount, "5");
  EXPECT_EQ(ann->gameuid, 71);
  EXPECT_EQ(bob->gameuid, 0);  // the ids ran short
  TillKeep::TKVipUserData* user = vip->getUserData();
  EXPECT_EQ(user->expThresholdText, "10|20");
  EXPECT_EQ(user->boxExp, 6);
  EXPECT_EQ(user->vipEndTime, 5000);
  // The configuration's box_price 8 replaces the card's 1.
  EXPECT_EQ(user->boxPrice, 8);  // the configuration's price wins
  EXPECT_EQ(user->funcUseText, "1|2");
  EXPECT_EQ(user->rewardText, "100020|5");
  EXPECT_EQ(user->buyCardText, "30|1");
  EXPECT_EQ(user->vipLevel, 2);
  EXPECT_EQ(user->vipExp, 17);
  // The configuration's album players reach the session's album list.
  EXPECT_EQ(sessiontest::gameuids(session()->albumPlayerList), Texts{"81"});
}

TEST_F(LoginLoadTest, VipRefreshFromACommandResult) {
  TillKeep::TKGameVip* vip = TillKeep::TKGameVip::create();
  vip->getUserData()->boxPrice = 4;
  // A result without vip_card and a null result change nothing and call nothing in the GUI.
  vip->updateDataBase(TillKeep::TKNetResult::create(0, json(R"({"data":{"other":{}}})")));
  vip->updateDataBase(nullptr);
  EXPECT_TRUE(gamekit::guiCalls().empty());
  vip->updateDataBase(TillKeep::TKNetResult::create(
      0, json(R"({"data":{"vip_card":{"level":"3","exp":"9","box_price":"99"}}})")));
  EXPECT_EQ(vip->getUserData()->vipLevel, 3);
  EXPECT_EQ(vip->getUserData()->vipExp, 9);
  // level and exp are taken, while box_price 99 is ignored, leaving 4. The activity button is
  // updated once with the new level.
  EXPECT_EQ(vip->getUserData()->boxPrice, 4);
  EXPECT_EQ(gamekit::guiCalls(), Texts{"updateActivityBtn(3,1)"});
}

}  // namespace

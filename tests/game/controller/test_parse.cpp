// Reading the login and load-game answers: the flags, the energy reminder,
// the first and later loads and their order of hand-overs, the newspaper.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKPayController.h"
#include "Controller/TKWinnowerController.h"
#include "ControllerTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKLocalNotification.h"
#include "gamekit/doubles/WorldDoubles.h"
#include "Support/TKNotificationScheduler.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "gamekit/GameEnv.h"
#include "testkit/LogSink.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

using controllertest::GameControllerTest;
using engine2d::CCDictionary;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKJsonReply;
using TillKeep::TKLocalNotification;

namespace {

TKGameController* controller() { return TKGameController::shared(); }

// Counts the recorded feature calls whose text matches call exactly, so
// "SNSPlatform::uploadScore(7)" does not match a call made with another level.
int count(const std::string& call) {
  int n = 0;
  for (const std::string& c : gamekit::featureCalls().calls()) n += c == call ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(GameControllerTest, LoginFlagsSwitchOnlyOnExactlyOne) {
  testkit::LogSink log;
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  TillKeep::TKHttpClient* http = TillKeep::TKHttpClient::getInstance();
  // One row per flag text, with the expected pay, package, fresh-connection, lazy-init and
  // texture-cache switches and the friend limit. The first two rows use "2", "0", "true" and an
  // empty string, and these must all leave the defaults and a limit of 200. Only the third row,
  // where every flag is "1" and the limit is "50", moves them.
  struct Case {
    const char* flags;
    bool vornPay, checkPackage, fresh, lazyOff, clearOff;
    int friendLimit;
  } cases[] = {
      {R"("useVornPay":"2","checkPackage":"2","fbFriendsLimit":"0","useFreshConnection":"0")",
       false, false, false, false, false, 200},
      {R"("disableLazyInit":"true","disableClearTextureCache":"")", false, false, false, false,
       false, 200},
      {R"("useVornPay":"1","checkPackage":"1","fbFriendsLimit":"50","useFreshConnection":"1",)"
       R"("disableLazyInit":"1","disableClearTextureCache":"1")",
       true, true, true, true, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Presets each switch to the value a "1" would change, so a switch that moves shows up and one
    // that does not stays put.
    gamekit::resetFeatureManagers();
    TKPayController::shared()->setVornPay(false);
    TKGameObjectManager::shared()->getSession()->checkPackage = 0;
    http->setUsePersistConnection(true);
    global->lazyInit = true;
    global->clearTextureCache = true;
    // The fixed part gives the session code, game uid, level 7 and energy, and the case's flags
    // are spliced in before the closing brace.
    controller()->parseLoginSuccessData(TKJsonReply::parse(
        std::string(R"({"authcode":"321","gameuid":"99","level":"7","visit_energy":"10",)") +
        c.flags + "}"));
    EXPECT_EQ(TKPayController::shared()->isVornPay(), c.vornPay);
    EXPECT_EQ(TKGameObjectManager::shared()->getSession()->checkPackage, c.checkPackage ? 1 : 0);
    EXPECT_EQ(TillKeep::FriendSelectUI::getFbFriendsLimit(), c.friendLimit);
    EXPECT_EQ(http->getUsePersistConnection(), !c.fresh);
    EXPECT_EQ(global->lazyInit, !c.lazyOff);
    EXPECT_EQ(global->clearTextureCache, !c.clearOff);
    // The reply's authcode and gameuid end up in the network defaults: authcode read back as the
    // number 321, gameuid as the text "99".
    EXPECT_EQ(TillKeep::TKNetDefault::getIntValueForKey("authcode"), 321);
    EXPECT_EQ(TillKeep::TKNetDefault::getStringValueForKey("gameuid"), "99");
    EXPECT_EQ(TKGameObjectManager::shared()->getActivePlayer()->level, 7);
    // The channel hears of the level, the friend list is asked for.
    EXPECT_EQ(count("SNSPlatform::uploadScore(7)"), 1);
    EXPECT_EQ(count("SNSPlatform::getChannalGameFriend"), 1);
    // The session is there: the friend list is asked for (it goes no
    // further here: these tests sign nothing).
    EXPECT_EQ(log.count("GetFriendList not sent"), 1);
    // The sink is cleared so that each case counts only its own friend-list line.
    log.clear();
  }
  // A null record only tracks the visit and asks for the friend list; with
  // no session (authcode 0) nothing goes out.
  gamekit::resetFeatureManagers();
  // Authcode 0 is set directly because the cases above left 321 stored there.
  TillKeep::TKNetDefault::setIntValueForKey("authcode", 0);
  controller()->parseLoginSuccessData(nullptr);
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
  EXPECT_EQ(log.count("GetFriendList"), 0);
  // getFlagValue returns the given default only for a null reply; a non-null reply without the key
  // yields 0.
  EXPECT_EQ(controller()->getFlagValue(nullptr, "x", 9), 9);
  EXPECT_EQ(controller()->getFlagValue(TKJsonReply::parse("{}"), "x", 9), 0);
}

TEST_F(GameControllerTest, EnergyReminderWhenThreeOrLessOfTheLevelsMaximum) {
  TillKeep::TKNotificationScheduler* scheduler = TillKeep::TKNotificationScheduler::shared();
  struct Case {
    const char* level;
    const char* energy;
    int delay;  // 0: no reminder
  } cases[] = {{"1", "3", 30600}, {"1", "4", 0}, {"1", "0", 36000}, {"9999", "1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + "/" + c.energy);
    TKLocalNotification::shared()->resetNotifySendCount();
    // The count is read before each parse and compared as a difference, so reminders from earlier
    // cases or tests do not matter.
    int asked = TKLocalNotification::shared()->getNotifyCount("notifytip02");
    controller()->parseLoginSuccessData(TKJsonReply::parse(
        std::string(R"({"level":")") + c.level + R"(","visit_energy":")" + c.energy + "\"}"));
    EXPECT_EQ(TKLocalNotification::shared()->getNotifyCount("notifytip02") - asked,
              c.delay > 0 ? 1 : 0);
    if (c.delay > 0) {
      // A new reminder of a kind replaces the waiting one.
      ASSERT_FALSE(scheduler->scheduled().empty());
      // Seconds from now until the newest scheduled reminder fires.
      const long long in = scheduler->scheduled().back().fireTime - std::time(nullptr);
      // Never earlier; the device moves a night-time reminder to the morning.
      EXPECT_GE(in, c.delay - 5);
      // The upper bound allows up to eight more hours for the move to the morning, plus five
      // seconds for the test's own run time.
      EXPECT_LE(in, c.delay + 8 * 3600 + 5);
    }
  }
  // Cancels every scheduled reminder so later tests start with an empty schedule.
  scheduler->cancelAll();
}

TEST_F(GameControllerTest, FirstLoadReportsAndRemindsLaterLoadsPlaceTheWorldFirst) {
  // One record with every part the load hands over: zoo rates, level-up materials and mate data,
  // wishing well, album flag, windmill, fishpond and the guard dog's end time.
  const char* record =
      R"({"zooRate":{"a":"1"},"zooUpdate":{"3":"100042,100043"},"zooPlayers":{"albumPlayers":{}},)"
      R"("wishingWellCfg":{"k":"v"},"user_album":{"is_open":"1"},"BigPinwheel":{"tint_b":"2","dailyLimit":"15"},)"
      R"("fishpond":"280012:7","friendAntiStealTime":{"int_a":"2000003600"},)"
      R"("zoos":{"0":{"friend":"7:10020","children":"10020:10021","get_twin":"2"}}})";
  struct Case {
    bool visiting;
    int isNew;
    int level;
    bool reminder;
  } cases[] = {{false, 0, 5, false}, {false, 0, 4, true}, {false, 1, 9, true}, {true, 1, 1, false}};
  // The device clock is fixed at 2000000000, so the record's guard end of 2000003600 lies an hour
  // ahead.
  gamekit::ScopedDeviceTime clock(2000000000);
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.visiting ? " visiting" : ""));
    gamekit::resetFeatureManagers();
    TKLocalNotification::shared()->resetNotifySendCount();
    // Every case is a first load: the flag is set before the parse and must be cleared by it.
    controller()->setIsFirstLoading(true);
    controller()->setNeighbor(c.visiting ? friendPlayer : nullptr);
    TKGameObjectManager::shared()->getActivePlayer()->level = c.level;
    TKGameObjectManager::shared()->getSession()->isNew = c.isNew;
    int asked = TKLocalNotification::shared()->getNotifyCount("notifytip01");
    controller()->parseLoadGameSuccessData(TKJsonReply::parse(record));
    EXPECT_EQ(TKLocalNotification::shared()->getNotifyCount("notifytip01") - asked,
              c.reminder ? 1 : 0);
    // A first load does not place map objects through addPlayerMapObjects, whether visiting or
    // not.
    EXPECT_EQ(count("TKGameController::addPlayerMapObjects(player)"), 0);
    EXPECT_FALSE(controller()->getIsFirstLoading());
  }
  // Clearing the neighbour makes the loads below run on the own farm.
  controller()->setNeighbor(nullptr);
  EXPECT_STREQ(controller()->getWishWellDic()->valueForKey("k")->getCString(), "v");
  EXPECT_EQ(TKGameObjectManager::shared()->getSession()->albumIsOpen, 1);

  // The loop left the first-loading flag false, so this is a later load: no reminder, and placing
  // the player's map objects is the only step apart from the world's.
  gamekit::resetFeatureManagers();
  int asked = TKLocalNotification::shared()->getNotifyCount("notifytip01");
  controller()->parseLoadGameSuccessData(TKJsonReply::parse(record));
  EXPECT_EQ(TKLocalNotification::shared()->getNotifyCount("notifytip01"), asked);
  EXPECT_EQ(gamekit::withoutWorldSteps(gamekit::featureCalls().calls()),
            (std::vector<std::string>{
                "TKGameController::addPlayerMapObjects(player)"}));
  // The windmill's record reaches its controller.
  EXPECT_EQ(TillKeep::TKWinnowerController::shared()->getLevel(), 3);
  EXPECT_EQ(TillKeep::TKWinnowerController::shared()->getDailyLimit(), 15);
  // The guard dog keeps the record's end.
  EXPECT_EQ(TillKeep::TKGuardController::shared()->getMyGuardEndTime(), 2000003600);
  // The zoo's rates, level-up materials and mating data reach the animal manager.
  TillKeep::PetManger* pets = TillKeep::PetManger::shared();
  ASSERT_NE(pets->getRateData(), nullptr);
  EXPECT_STREQ(pets->getRateData()->valueForKey("a")->getCString(), "1");
  // Materials are looked up by the zooUpdate key, so level 3 gets its list and level 4, absent
  // from the record, gets an empty string.
  EXPECT_EQ(pets->getLevelupMaterial(3), "100042,100043");
  EXPECT_EQ(pets->getLevelupMaterial(4), "");
  // The mate id is the part of "7:10020" after the colon; the children text and twin count come
  // straight from the zoo entry.
  EXPECT_EQ(pets->getFriendMateId(), "10020");
  EXPECT_EQ(pets->getChildrenData(), "10020:10021");
  EXPECT_EQ(pets->getGet_twin(), 2);
  // The mate id is cleared by hand, then parsing an empty mate record clears the children text and
  // the twin count.
  pets->setFriendMateId("");
  pets->parseMateData(engine2d::CCDictionary::create());
  EXPECT_EQ(pets->getChildrenData(), "");
  EXPECT_EQ(pets->getGet_twin(), 0);
  // The fishponds keep the record's pond text.
  ASSERT_NE(TillKeep::TKFishController::shared()->getFishpondText(), nullptr);
  EXPECT_STREQ(TillKeep::TKFishController::shared()->getFishpondText()->getCString(), "280012:7");

  // Values of the wrong kind count as absent; a null record does nothing.
  gamekit::resetFeatureManagers();
  // Each part has the wrong type: a text windmill, an object pond, a text guard time and a text
  // zoo entry.
  controller()->parseLoadGameSuccessData(TKJsonReply::parse(
      R"({"BigPinwheel":"1","fishpond":{},"friendAntiStealTime":"0","zoos":{"0":"x"}})"));
  EXPECT_EQ(gamekit::withoutWorldSteps(gamekit::featureCalls().calls()),
            std::vector<std::string>{"TKGameController::addPlayerMapObjects(player)"});
  // The windmill keeps level 3 from the load before, while the pond text comes back null and the
  // guard time 0.
  EXPECT_EQ(TillKeep::TKWinnowerController::shared()->getLevel(), 3);
  EXPECT_EQ(TillKeep::TKFishController::shared()->getFishpondText(), nullptr);
  EXPECT_EQ(TillKeep::TKGuardController::shared()->getMyGuardEndTime(), 0);
  // The fish controller is reset and the recorder cleared before the null checks, which together
  // must record nothing.
  TillKeep::TKFishController::shared()->reset();
  gamekit::resetFeatureManagers();
  controller()->parseLoadGameSuccessData(nullptr);
  // doLoadGameSuccess ignores an object that is not a network result, and readNewspaperList
  // ignores a null.
  controller()->doLoadGameSuccess(engine2d::CCString::create("not a result"));
  controller()->readNewspaperList(nullptr);
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());
}

TEST_F(GameControllerTest, NewspaperTimesListAndCount) {
  TillKeep::Newspaper* paper = TillKeep::Newspaper::shared();
  // The mailbox sets both times, but its empty trade object hands no next list to the newspaper.
  controller()->parseNewspaperListData(TKJsonReply::parse(
      R"({"mailbox":{"coinTime":"5","callTime":"6","trade":{},"albumPlayers":{}}})"));
  EXPECT_EQ(paper->coinTime, 5);
  EXPECT_EQ(paper->callTime, 6);
  EXPECT_TRUE(gamekit::featureCalls().calls().empty());  // the old list stays

  // readNewspaperList takes the reply from the result's "data" key and parses it as the direct
  // call does.
  CCDictionary* item = CCDictionary::create();
  item->setObject(
      TKJsonReply::parse(R"({"mailbox":{"coinTime":"7","trade":{"0":{"itemcnt":"4"}}}})"), "data");
  controller()->readNewspaperList(TillKeep::TKNetResult::create(0, item));
  EXPECT_EQ(paper->coinTime, 7);
  // This mailbox has no callTime, so the 6 from before stays. itemCnt 4 comes from the first trade
  // entry, and that entry also hands the list over once.
  EXPECT_EQ(paper->callTime, 6);
  EXPECT_EQ(paper->itemCnt, 4);
  EXPECT_EQ(gamekit::featureCalls().calls(),
            std::vector<std::string>{"Newspaper::setNextNewsPaperList(dict)"});
  // A text mailbox and a null reply both leave the times as they were.
  controller()->parseNewspaperListData(TKJsonReply::parse(R"({"mailbox":"none"})"));
  controller()->parseNewspaperListData(nullptr);
  EXPECT_EQ(paper->coinTime, 7);
}

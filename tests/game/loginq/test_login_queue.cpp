// The login greeting against the local game server: its steps one at a time
// in their order (the update prompt, then the seven-day reward), steps of
// features the game does not have passed over, "openparams" read as the
// queue reads it, the rating prompt's record, and the seven-day reward
// dialog: its day states, a claim paid by the server (its figures taken),
// a refused claim undone, the herding dog of day 7 and the explanation page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKHerdingDog.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "View/Dlg/SevenDaysReward/SevenDogNode.h"
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"
#include "View/Iso/TKIsoPet.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::SevenDaysRewardLayer;
using TillKeep::TKActivityManager;

std::vector<std::string> queueKeys() {
  std::vector<std::string> keys;
  CCArray* queue = TKActivityManager::shared()->getActivityQueue();
  for (unsigned i = 0; i < queue->count(); ++i) {
    keys.push_back(static_cast<CCString*>(queue->objectAtIndex(i))->getCString());
  }
  return keys;
}

bool herdingDogOnFarm() {
  CCArray* views = TillKeep::PetManger::shared()->getAnimalList();
  for (unsigned i = 0; views != nullptr && i < views->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoPet*>(views->objectAtIndex(i));
    if (view != nullptr && dynamic_cast<TillKeep::TKHerdingDog*>(view->getModel()) != nullptr) {
      return true;
    }
  }
  return false;
}

class LoginQueue : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    savedChannel = TillKeep::TKGlobalData::shared()->channelId;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:greeting", "greeting-device"));
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":6,\"points\":20}"));
    relogin();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(5);
    if (SevenDaysRewardLayer::hasShared()) SevenDaysRewardLayer::shared()->purgePopup();
    TKActivityManager::purgeShared();
    TillKeep::PetManger::shared()->removeHerdingdog();
    TillKeep::TKGlobalData::shared()->channelId = savedChannel;
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  // A new start of the game: the farm loaded again, a fresh greeting.
  void relogin() {
    ASSERT_TRUE(loginAndLoad("dev:greeting", "greeting-device"));
    TKActivityManager::purgeShared();
    if (SevenDaysRewardLayer::hasShared()) SevenDaysRewardLayer::shared()->purgePopup();
  }
  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // The seven-day dialog shown directly with the session's values.
  SevenDaysRewardLayer* openSevenDays() {
    SevenDaysRewardLayer* dialog = SevenDaysRewardLayer::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  int package(int item) { return session()->getItemCountInPackageById(item); }

  std::string savedChannel;
};

TEST_F(LoginQueue, StepsShowOneAtATimeInOrderAndUnbuiltOnesPass) {
  // A newer version is announced and a seven-day day is due.
  TillKeep::TKStaticData::shared()->setNewVersion("9.0");
  ASSERT_NE(session()->sevenDayToday, session()->sevenDayLastDay);
  TKActivityManager* greeting = TKActivityManager::shared();
  EXPECT_EQ(queueKeys(),
            (std::vector<std::string>{"newVersion", "DailyTenActivity", "sevenDaysAct", "evaluate",
                                      "farmlandCompen", "showNews", "GetAddFriendPoint",
                                      "showWinnower", "showGear"}));
  greeting->start();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKVersionUpdateLayer::shared());
  EXPECT_FALSE(SevenDaysRewardLayer::hasShared());  // not yet: one at a time
  greeting->start();  // a second placement of the farm asks for the same step
  EXPECT_EQ(queueKeys().front(), "newVersion");
  EXPECT_FALSE(SevenDaysRewardLayer::hasShared());

  TillKeep::TKVersionUpdateLayer::shared()->onCloseButtonClick(nullptr, 0);
  // The ten-day offer is not built: passed over; the seven-day reward shows.
  ASSERT_TRUE(gamekit::pumpUntil([] {
    return SevenDaysRewardLayer::hasShared() &&
           gamekit::currentPopup() == SevenDaysRewardLayer::shared();
  }));
  EXPECT_EQ(queueKeys().front(), "sevenDaysAct");
  SevenDaysRewardLayer* reward = SevenDaysRewardLayer::shared();
  reward->onRewardClick(reward->getClaimButton(0), 0);
  ASSERT_TRUE(settled());
  reward->onCloseBtn(nullptr, 0);
  // Rating (another channel), newspaper, envelopes, windmill: none shows,
  // and the unknown entry stays.
  EXPECT_EQ(queueKeys(), std::vector<std::string>{"farmlandCompen"});
  gamekit::pumpFrames(5);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  greeting->start();  // nothing left to show
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST_F(LoginQueue, FinishRemovesOnlyItsKeyAndRunsTheHeadAgain) {
  TillKeep::TKStaticData::shared()->setNewVersion("9.0");
  TKActivityManager* greeting = TKActivityManager::shared();
  greeting->start();
  greeting->finish("noSuchStep");
  EXPECT_EQ(queueKeys().size(), 9u);
  greeting->finish("showGear");  // not the head: gone, the head runs again
  EXPECT_EQ(queueKeys().size(), 8u);
  EXPECT_EQ(queueKeys().front(), "newVersion");
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKVersionUpdateLayer::shared());
  greeting->finish("farmlandCompen");
  EXPECT_EQ(queueKeys().size(), 7u);
}

TEST_F(LoginQueue, SevenDayStepOpensOnlyWhileADayIsDueFromLevelSix) {
  struct Case {
    const char* label;
    int level, lastDay, today, got;
    bool opens;
  } cases[] = {
      {"due", 6, 1, 2, 3, true},
      {"claimed today", 6, 2, 2, 3, false},
      {"all seven claimed", 9, 1, 2, 7, false},
      {"below level 6", 5, 1, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TKActivityManager::purgeShared();
    gamekit::resetPopupManager();
    player()->level = c.level;
    session()->sevenDayLastDay = c.lastDay;
    session()->sevenDayToday = c.today;
    session()->sevenDayGet = c.got;
    TKActivityManager::shared()->start();
    // The ten-day offer the login names is asked for first; its answer
    // lets the queue go on.
    ASSERT_TRUE(settled());
    const bool shown = SevenDaysRewardLayer::hasShared() &&
                       gamekit::currentPopup() == SevenDaysRewardLayer::shared();
    EXPECT_EQ(shown, c.opens);
    const std::vector<std::string> keys = queueKeys();
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "sevenDaysAct") != keys.end(), c.opens);
    if (SevenDaysRewardLayer::hasShared()) {
      gamekit::resetPopupManager();
      SevenDaysRewardLayer::shared()->purgePopup();
    }
  }
}

TEST_F(LoginQueue, OpenParamsAreReadAsTheQueueReadsThem) {
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, const char*>> values;
    unsigned count;
  } cases[] = {
      {"a:1,a:2", {{"a", "2"}}, 1},   // the later entry wins
      {"a:b:c", {{"a", "b"}}, 1},     // up to the second ":"
      {"", {}, 0},                    // nothing
      {"x:1,", {{"x", "1"}}, 1},      // a trailing "," adds nothing
      {"bare,k:v", {{"k", "v"}}, 1},  // a piece without ":" is skipped
      {"LimitActivity:123,act5:1", {{"LimitActivity", "123"}, {"act5", "1"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    session()->openparams = c.text;
    TKActivityManager::purgeShared();
    CCDictionary* params = TKActivityManager::shared()->getLoginParams();
    EXPECT_EQ(params->count(), c.count);
    for (const auto& kv : c.values) {
      auto* value = dynamic_cast<CCString*>(params->objectForKey(kv.first));
      ASSERT_NE(value, nullptr) << kv.first;
      EXPECT_EQ(std::string(value->getCString()), kv.second);
    }
  }
  session()->openparams = "firstpayact:2x,act5:";
  TKActivityManager::purgeShared();
  EXPECT_EQ(TKActivityManager::shared()->loginParamInt("firstpayact"), 2);
  EXPECT_EQ(TKActivityManager::shared()->loginParamInt("act5"), 0);
  EXPECT_EQ(TKActivityManager::shared()->loginParamInt("missing"), 0);
}

TEST_F(LoginQueue, LoginStandingValuesLimitSaleAndFirstRecharge) {
  struct Case {
    const char* params;
    int level, vip;
    bool offer;
  } cases[] = {
      {"firstpayact:1", 5, 0, true},
      {"firstpayact:1", 4, 0, false},  // below level 5
      {"firstpayact:1", 9, 1, false},  // a VIP player
      {"firstpayact:0", 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params) + " level " + std::to_string(c.level));
    session()->openparams = c.params;
    player()->level = c.level;
    player()->vipLevel = c.vip;
    TKActivityManager::purgeShared();
    TKActivityManager::shared()->start();
    EXPECT_EQ(TKActivityManager::shared()->isFirstRecharge(), c.offer);
    gamekit::resetPopupManager();
  }
  TKActivityManager::shared()->closeFirstRecharge();
  EXPECT_FALSE(TKActivityManager::shared()->isFirstRecharge());
  // A relogin's new values are read at the next start.
  session()->openparams = "LimitActivity:4242";
  TKActivityManager::shared()->start();
  EXPECT_EQ(session()->limitActivity, "4242");
}

TEST_F(LoginQueue, VersionsCompareByNumber) {
  struct Case {
    const char* current;
    const char* newest;
    bool older;
  } cases[] = {
      {"1.9", "1.10", true},  {"1.10", "1.9", false}, {"1.0.0", "1.0", false},
      {"1.0", "1.0.1", true}, {"2.0", "2.0", false},  {"1.2.0", "1.10.0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKActivityManager::isOlderVersion(c.current, c.newest), c.older)
        << c.current << " vs " << c.newest;
  }
}

TEST_F(LoginQueue, RatingPromptFollowsItsRecord) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  const std::string asked3 = std::to_string(now - 259200);
  const std::string asked2 = std::to_string(now - 259000);  // well short of three days
  const std::string closed7 = std::to_string(now - 604800);
  struct Case {
    const char* label;
    std::string channel, params, record;
    bool prompt;
    std::string after;  // the record once the step passed ("" = unchanged)
  } cases[] = {
      {"first time", "googleplay", "act5:1", "", true, ""},
      {"rated", "googleplay", "act5:1", "complete", false, "complete"},
      {"later, three days on", "googleplay", "act5:1", asked3 + ",1", false, asked3 + ",0"},
      {"later, not yet", "googleplay", "act5:1", asked2 + ",1", false, asked2 + ",1"},
      {"closed, seven days on", "googleplay", "act5:1", closed7 + ",2", false, closed7 + ",0"},
      {"re-armed", "googleplay", "act5:1", asked3 + ",0", true, asked3 + ",0"},
      {"not allowed", "googleplay", "act5:0", "", false, ""},
      {"another channel", "desktop", "act5:1", "", false, ""},
  };
  player()->level = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gamekit::resetPopupManager();
    TillKeep::TKGlobalData::shared()->channelId = c.channel;
    TillKeep::TKStaticData::shared()->setString("evaluate", c.record);
    session()->openparams = c.params;
    session()->sevenDayLastDay = session()->sevenDayToday;  // no seven-day dialog
    TKActivityManager::purgeShared();
    TKActivityManager::shared()->start();
    const std::vector<std::string> keys = queueKeys();
    const bool waiting = std::find(keys.begin(), keys.end(), "evaluate") != keys.end();
    EXPECT_EQ(gamekit::currentPopup() == TillKeep::TKConfirmLayer::shared(), c.prompt);
    EXPECT_EQ(waiting, c.prompt);
    EXPECT_EQ(TillKeep::TKStaticData::shared()->getString("evaluate"), c.after);
  }
  // The three answers of the prompt.
  struct Answer {
    const char* label;
    void (TKActivityManager::*press)();
    std::string record;
  } answers[] = {
      {"cancel", &TKActivityManager::evaluateActCancel, asked2 + ",1"},
      {"close", &TKActivityManager::evaluateActClose, asked2 + ",2"},
      {"rate", &TKActivityManager::evaluateActOK, "complete"},
  };
  TillKeep::TKGlobalData::shared()->channelId = "googleplay";
  session()->openparams = "act5:1";
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.label);
    TillKeep::TKStaticData::shared()->setString("evaluate", asked2 + ",0");
    TKActivityManager::purgeShared();
    TKActivityManager::shared()->start();
    (TKActivityManager::shared()->*a.press)();
    EXPECT_EQ(TillKeep::TKStaticData::shared()->getString("evaluate"), a.record);
    const std::vector<std::string> keys = queueKeys();
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "evaluate"), keys.end());
    gamekit::resetPopupManager();
  }
}

// --- the seven-day reward dialog

TEST_F(LoginQueue, SevenDayDialogShowsTheDueDay) {
  session()->sevenDayLastDay = 1;
  session()->sevenDayToday = 2;
  session()->sevenDayGet = 0;
  SevenDaysRewardLayer* dialog = openSevenDays();
  EXPECT_TRUE(dialog->getClaimButton(0)->isVisible());
  EXPECT_TRUE(dialog->getClaimButton(0)->isEnabled());
  EXPECT_TRUE(dialog->getHalo(0)->isVisible());
  EXPECT_GT(dialog->getHalo(0)->numberOfRunningActions(), 0u);
  EXPECT_EQ(std::string(dialog->getCountLabel(2)->getString()), "x1");
  EXPECT_EQ(std::string(dialog->getCountLabel(1)->getString()), "x2");
  for (int d = 1; d < 6; ++d) {
    EXPECT_FALSE(dialog->getClaimButton(d)->isVisible()) << d;
    EXPECT_FALSE(dialog->getTick(d)->isVisible()) << d;
    EXPECT_FALSE(dialog->getHalo(d)->isVisible()) << d;
  }
  CCControlButton* dog = dialog->getClaimButton(6);
  EXPECT_FALSE(dog->isEnabled());
  EXPECT_EQ(std::string(dog->getTitleForState(CCControlStateNormal)->getCString()), "7 Day");
  // No closing before a claim.
  EXPECT_FALSE(dialog->getCloseButton()->isEnabled());
  dialog->onCloseBtn(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  // The dog plays in its slot.
  ASSERT_NE(dialog->getDogNode(), nullptr);
  EXPECT_NE(dialog->getDogNode()->getParent(), nullptr);
  EXPECT_EQ(dialog->getDogNode()->getSkeletonName(), "sevenDog");

  gamekit::resetPopupManager();
  dialog->purgePopup();
  session()->sevenDayGet = 6;
  dialog = openSevenDays();
  for (int d = 0; d < 6; ++d) {
    EXPECT_TRUE(dialog->getTick(d)->isVisible()) << d;
    EXPECT_FALSE(dialog->getHalo(d)->isVisible()) << d;
  }
  dog = dialog->getClaimButton(6);
  EXPECT_TRUE(dog->isEnabled());
  EXPECT_EQ(std::string(dog->getTitleForState(CCControlStateNormal)->getCString()),
            std::string(TillKeep::TKLocalization::sharedLocalization()->getRawText("Receive")));
}

// The dialog drawn with day 1 due and with the dog due (PNGs in the test
// output folder, for a look): the panel covers the middle.
TEST_F(LoginQueue, SevenDayDialogDrawsItsStates) {
  session()->sevenDayLastDay = 1;
  session()->sevenDayToday = 2;
  const struct {
    int got;
    const char* file;
  } states[] = {{0, "seven_days_day1.png"}, {6, "seven_days_dog.png"}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.file);
    gamekit::resetPopupManager();
    if (SevenDaysRewardLayer::hasShared()) SevenDaysRewardLayer::shared()->purgePopup();
    session()->sevenDayGet = state.got;
    openSevenDays();
    gamekit::pumpFrames(3);
    drawScene();
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + state.file;
    EXPECT_TRUE(testkit::writePng(path, 1024, 768, testkit::readPixels(0, 0, 1024, 768)));
    const std::vector<uint8_t> centre = testkit::readPixels(512, 384, 1, 1);
    EXPECT_FALSE(centre[0] == 0 && centre[1] == 0 && centre[2] == 0);  // the panel is drawn
  }
}

// A day claimed in the open dialog keeps its slot's frame, drawn as the
// frame of a day claimed before the dialog opened (the claim hides the
// day's button, which is not the frame).
TEST_F(LoginQueue, DayClaimedNowKeepsItsFrameAsOneClaimedBefore) {
  session()->sevenDayToday = 2;
  // Inside slot 1's frame, left of its icon and below its caption; and the
  // panel between the slots.
  auto frameAt = [&](int x, int y) {
    gamekit::pumpFrames(3);
    drawScene();
    return testkit::readPixel(x, y);
  };
  session()->sevenDayLastDay = 2;
  session()->sevenDayGet = 1;
  openSevenDays();
  const testkit::RGBA before = frameAt(178, 400);
  const testkit::RGBA panel = frameAt(332, 400);

  gamekit::resetPopupManager();
  SevenDaysRewardLayer::shared()->purgePopup();
  session()->sevenDayLastDay = 1;
  session()->sevenDayGet = 0;
  SevenDaysRewardLayer* dialog = openSevenDays();
  dialog->onRewardClick(dialog->getClaimButton(0), 0);
  ASSERT_FALSE(dialog->getClaimButton(0)->isVisible());
  const testkit::RGBA now = frameAt(178, 400);
  EXPECT_TRUE(testkit::near(now, before, 8))
      << int(before.r) << "," << int(before.g) << "," << int(before.b) << " vs " << int(now.r)
      << "," << int(now.g) << "," << int(now.b);
  EXPECT_FALSE(testkit::near(panel, now, 8));  // the frame is not the panel
  ASSERT_TRUE(settled());
}

TEST_F(LoginQueue, ClaimIsPaidByTheServerAndItsFiguresTaken) {
  ASSERT_NE(session()->sevenDayToday, session()->sevenDayLastDay);
  ASSERT_EQ(session()->sevenDayGet, 0);
  TKActivityManager::shared()->start();  // the greeting's queue waits on the dialog
  // The ten-day offer the login names is asked for first; its answer
  // lets the queue go on.
  ASSERT_TRUE(settled());
  // The client's count is off by a few; the server's figure replaces it.
  session()->updatePackageItemCountById(100011, 5 - package(100011));
  SevenDaysRewardLayer* dialog = openSevenDays();
  dialog->onRewardClick(dialog->getClaimButton(0), 0);
  EXPECT_EQ(package(100011), 6);  // shown at once
  EXPECT_EQ(session()->sevenDayGet, 1);
  EXPECT_EQ(session()->sevenDayLastDay, session()->sevenDayToday);
  EXPECT_TRUE(dialog->getTick(0)->isVisible());
  EXPECT_FALSE(dialog->getClaimButton(0)->isVisible());
  dialog->onRewardClick(dialog->getClaimButton(0), 0);  // a second tap claims nothing
  ASSERT_TRUE(settled());
  // The ten-day offer's request and the one claim.
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 2);
  const std::string body = lastBodyWith("LoginSevenDayAward");
  EXPECT_NE(body.find("\"activitykey\":\"LoginSevenDayActivity\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"day\":1"), std::string::npos) << body;
  EXPECT_EQ(package(100011), 1);  // the server's count
  EXPECT_EQ(session()->sevenDayGet, 1);
  EXPECT_TRUE(dialog->getCloseButton()->isEnabled());
  dialog->onCloseBtn(nullptr, 0);
  const std::vector<std::string> keys = queueKeys();
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "sevenDaysAct"), keys.end());

  // The next day of the server's clock brings day 2.
  ASSERT_TRUE(server.advanceClock(86400));
  relogin();
  EXPECT_NE(session()->sevenDayToday, session()->sevenDayLastDay);
  EXPECT_EQ(session()->sevenDayGet, 1);
  dialog = openSevenDays();
  EXPECT_TRUE(dialog->getTick(0)->isVisible());
  EXPECT_TRUE(dialog->getClaimButton(1)->isVisible());
  dialog->onRewardClick(dialog->getClaimButton(1), 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(package(100010), 2);
  EXPECT_EQ(session()->sevenDayGet, 2);
}

TEST_F(LoginQueue, ClaimReplyValuesOutOfRangeAreLeftOut) {
  struct Case {
    const char* reply;
    int got, points, saws;
  } cases[] = {
      {"{\"LoginSevenDayActivity\":{\"get\":\"4\"},\"points\":\"30\",\"package\":{\"100011\":\"7\"}"
       "}",
       4, 30, 7},
      {"{\"LoginSevenDayActivity\":{\"get\":\"9\"},\"points\":\"-5\",\"package\":{\"100011\":\"-"
       "2\"}}",
       3, 20, 1},
      {"{\"LoginSevenDayActivity\":{\"get\":\"-1\"},\"package\":{\"x1\":\"3\",\"\":\"3\"}}", 3, 20,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    session()->sevenDayGet = 3;
    player()->updateCashAndCoin(player()->points - 20, 0);
    session()->updatePackageItemCountById(100011, 1 - package(100011));
    CCDictionary* reply = TillKeep::TKJsonReply::parse(c.reply);
    ASSERT_NE(reply, nullptr);
    SevenDaysRewardLayer::takeClaimReply(reply);
    EXPECT_EQ(session()->sevenDayGet, c.got);
    EXPECT_EQ(player()->points, c.points);
    EXPECT_EQ(package(100011), c.saws);
    EXPECT_EQ(package(0), 0);
  }
}

TEST_F(LoginQueue, RefusedClaimIsUndone) {
  // The client believes day 6 is due; the server has no day claimed yet.
  session()->sevenDayGet = 5;
  const int cash = player()->points;
  const int lastDay = session()->sevenDayLastDay;
  SevenDaysRewardLayer* dialog = openSevenDays();
  dialog->onRewardClick(dialog->getClaimButton(5), 0);
  EXPECT_EQ(player()->points, cash + 2);  // cash, not an item
  EXPECT_EQ(package(100020), 0);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("\"day\":6"), "");
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(session()->sevenDayGet, 5);
  EXPECT_EQ(session()->sevenDayLastDay, lastDay);
  EXPECT_TRUE(dialog->getClaimButton(5)->isVisible());  // due again
  EXPECT_TRUE(dialog->getEmptyButton(5)->isVisible());
  EXPECT_FALSE(dialog->getTick(5)->isVisible());
}

TEST_F(LoginQueue, DaySevenBringsTheHerdingDogAndCloses) {
  ASSERT_TRUE(server.postControl(
      "/control/dog", "{\"gameuid\":" + std::to_string(player()->gameuid) + "}", nullptr));
  // The server's record: six days claimed, none today.
  relogin();
  ASSERT_EQ(session()->sevenDayGet, 7);
  session()->sevenDayGet = 6;  // as the day before the dog
  TKActivityManager::shared()->start();
  // The ten-day offer the login names is asked for first; its answer
  // lets the queue go on.
  ASSERT_TRUE(settled());
  ASSERT_EQ(gamekit::currentPopup(), SevenDaysRewardLayer::shared());
  SevenDaysRewardLayer* dialog = SevenDaysRewardLayer::shared();
  EXPECT_FALSE(herdingDogOnFarm());
  dialog->onDogClick(nullptr, 0);
  EXPECT_TRUE(herdingDogOnFarm());
  EXPECT_EQ(session()->sevenDayGet, 7);
  EXPECT_NE(gamekit::currentPopup(), dialog);  // closed by itself
  const std::vector<std::string> keys = queueKeys();
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "sevenDaysAct"), keys.end());
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("\"day\":7"), "");
  // The server had all seven already: refused, the dog goes again.
  EXPECT_FALSE(herdingDogOnFarm());
  EXPECT_EQ(session()->sevenDayGet, 6);
}

TEST_F(LoginQueue, QuestionButtonTurnsTheExplanationPage) {
  SevenDaysRewardLayer* dialog = openSevenDays();
  EXPECT_GT(dialog->getWenHaoButton()->numberOfRunningActions(), 0u);
  const bool expectRewards[] = {false, true, false};
  for (bool rewards : expectRewards) {
    dialog->onWenHaoClick(nullptr, 0);
    EXPECT_EQ(dialog->getRewardPage()->isVisible(), rewards);
    EXPECT_EQ(dialog->getDogPage()->isVisible(), !rewards);
  }
  EXPECT_EQ(dialog->getWenHaoButton()->numberOfRunningActions(), 0u);
  dialog->onFanHuiClick();
  EXPECT_TRUE(dialog->getRewardPage()->isVisible());
  EXPECT_FALSE(dialog->getDogPage()->isVisible());
  EXPECT_EQ(dialog->getPageCount(), 0);
}

}  // namespace

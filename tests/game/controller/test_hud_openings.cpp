// What a new level starts, against the local game server: the requests a
// level opens and the ones the level-up dialog's OK sends, with their
// parameters as the server read them; and the local steps of OK.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controller/TKChestManager.h"
#include "Controller/TKMineManager.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "Controller/TKNpcManager.h"
#include "View/Iso/TKIsoChest.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "ControllerTestEnv.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKNetController.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "gamekit/FarmServer.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/HudDoubles.h"

namespace {

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;
using TillKeep::Gui;
using TillKeep::TKGameObjectManager;

TillKeep::TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TillKeep::TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void logIn() {
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  TillKeep::TKGameController::shared()->setIsFirstLoading(false);
  TillKeep::TKGameController::shared()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
}

// The parameters a command added after the common ones the game adds to
// every command.
std::vector<std::string> ownParams(const gamekit::FarmServer& server, const std::string& name,
                                   size_t count) {
  std::vector<std::string> all = controllertest::paramNames(server, name);
  if (all.size() < count) return all;
  return std::vector<std::string>(all.end() - static_cast<long>(count), all.end());
}

int sentCount(const gamekit::FarmServer& server, const std::string& name) {
  const auto sent = controllertest::commandsSent(server);
  return static_cast<int>(std::count(sent.begin(), sent.end(), name));
}

bool logged(const std::string& call) {
  const auto& calls = gamekit::featureCalls().calls();
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(GameControllerTest, LevelSixAndTenOpenTheirRequestsOnce) {
  startServer();
  logIn();
  gamekit::resetHudDoubles();
  gamekit::featureCalls().clear();
  Gui* hud = Gui::shared();
  // The load carries the lottery's wheels: level 6 asks for them only
  // when the session has none.
  session()->setLotteryData(nullptr);
  // The login greeting's own requests are answered first.
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  const int activityRequests = sentCount(server_, "other/ActivityBase");
  // A chest waits in the session's record for level 5.
  engine2d::CCDictionary* chest = engine2d::CCDictionary::create();
  chest->setObject(engine2d::CCString::create("1:1,2:2,3:3,0"), "item");
  session()->setChestData(chest);
  player()->level = 5;
  TillKeep::TKChestManager::shared()->reset();
  hud->startLevelOpenings(6);
  hud->startLevelOpenings(10);
  hud->startLevelOpenings(5);
  hud->startLevelOpenings(9);  // opens nothing
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return sentCount(server_, "other/ActivityBase") == activityRequests + 1 &&
           sentCount(server_, "DailyMission") == 1;
  }));
  gamekit::pumpFrames(30);
  EXPECT_EQ(sentCount(server_, "order/GetOrderDataCmd"), 1);
  EXPECT_EQ(ownParams(server_, "order/GetOrderDataCmd", 2),
            (std::vector<std::string>{"action", "level"}));
  EXPECT_EQ(controllertest::paramValue(server_, "order/GetOrderDataCmd", "action"), "truck");
  EXPECT_EQ(controllertest::paramValue(server_, "order/GetOrderDataCmd", "level"), "6");
  EXPECT_EQ(sentCount(server_, "LotteryCmd"), 1);
  EXPECT_EQ(controllertest::paramValue(server_, "LotteryCmd", "action"), "getLotteryData");
  EXPECT_EQ(controllertest::paramValue(server_, "DailyMission", "action"), "getUserActivityData");
  EXPECT_EQ(ownParams(server_, "other/ActivityBase", 2),
            (std::vector<std::string>{"activitykey", "action"}));
  // The last activity request is the growth fund's (the login greeting's
  // came before the openings).
  std::string lastActivity;
  for (const auto& request : server_.captured()) {
    for (const auto& name : request.commands) {
      if (name == "other/ActivityBase") lastActivity = request.body;
    }
  }
  EXPECT_NE(lastActivity.find("\"GrownFundActivity\""), std::string::npos) << lastActivity;
  // The feature guides start at 6; the chest's box loads at 5.
  EXPECT_EQ(session()->userGuidePending1, 1);
  EXPECT_TRUE(logged("TKTutorialManager::start"));
  EXPECT_EQ(TillKeep::TKChestManager::shared()->getHasChest(), 1);
  if (TillKeep::TKIsoChest* placed = TillKeep::TKChestManager::shared()->getchest()) {
    placed->removeFromParentAndCleanup(true);
  }
  TillKeep::TKChestManager::shared()->reset();
}

// Counts the wishing-well hint's "addArrow" posts.
class ArrowWatch : public engine2d::CCObject {
 public:
  int posts = 0;
  void onArrow(engine2d::CCObject*) { ++posts; }
};

TEST_F(GameControllerTest, LevelUpOkStepsByLevel) {
  startServer();
  logIn();
  gamekit::resetHudDoubles();
  ArrowWatch arrows;
  TillKeep::NotifyUtil::shared()->addObserver(
      &arrows, callfuncO_selector(ArrowWatch::onArrow), "addArrow", nullptr);
  TillKeep::TKMineManager::shared()->setHasWishWill(false);
  if (TillKeep::SevenDaysRewardLayer::hasShared()) {
    TillKeep::SevenDaysRewardLayer::shared()->purgePopup();
  }
  struct Case {
    int level;
    std::vector<std::string> expected;
  } cases[] = {
      {4, {}},
      {14, {"TKNewTutorialManager::start"}},
      {19, {}},  // the wishing-well hint: below
      {18, {"TKTutorialManager::start"}},
      {6, {}},  // the seven-day reward: below
  };
  session()->sevenDayLastDay = 2;
  session()->sevenDayToday = 3;
  for (const Case& c : cases) {
    gamekit::featureCalls().clear();
    player()->level = c.level;
    TillKeep::TKLevelUpLayer1* dialog = TillKeep::TKLevelUpLayer1::shared()->setLevel(c.level);
    dialog->onOkBtnClick(nullptr, 0);
    EXPECT_FALSE(TillKeep::TKLevelUpLayer1::hasShared()) << c.level;
    // Level 4 brings the first truck.
    if (c.level == 4) {
      EXPECT_TRUE(TillKeep::TKNpcManager::shared()->getIsFirstTruck());
    }
    for (const std::string& call : c.expected) {
      EXPECT_TRUE(logged(call)) << c.level << " " << call << "\n"
                                << [] {
                                     std::string all;
                                     for (const auto& line : gamekit::featureCalls().calls())
                                       all += line + "\n";
                                     return all;
                                   }();
    }
  }
  // Level 19 points at the wishing well's place (no well yet); level 6
  // opens the seven-day reward (a day is due).
  EXPECT_EQ(arrows.posts, 1);
  TillKeep::NotifyUtil::shared()->removeObserver(&arrows, "addArrow");
  EXPECT_TRUE(TillKeep::SevenDaysRewardLayer::hasShared());
  EXPECT_EQ(session()->isDonkeyGuide, 1);
  // Level 7 opens the windmill chapter on channels other than Google's and
  // Apple's stores.
  const bool storeChannel = TillKeep::SNSPlatform::shared()->isGoogleOrIosChannal();
  gamekit::featureCalls().clear();
  player()->level = 7;
  TillKeep::TKLevelUpLayer1::shared()->setLevel(7)->onOkBtnClick(nullptr, 0);
  EXPECT_EQ(logged("TKNewTutorialManager::start"), !storeChannel);
  EXPECT_EQ(session()->isWindMillGuide, storeChannel ? 0 : 1);
  // The level-18 case opened the train guide: its flag is the one the frame
  // tick and the train read.
  EXPECT_EQ(session()->userGuidePending2, 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return sentCount(server_, "GeneratorNewData") == 1 &&
           sentCount(server_, "order/OrderAddNew") == 1;
  }));
  EXPECT_EQ(ownParams(server_, "GeneratorNewData", 3),
            (std::vector<std::string>{"type", "needData", "isInit"}));
  EXPECT_EQ(controllertest::paramValue(server_, "GeneratorNewData", "needData"), "4");
  EXPECT_EQ(controllertest::paramValue(server_, "order/OrderAddNew", "ordertype"), "4");
  gamekit::pumpFrames(30);
}

TEST_F(GameControllerTest, EachLevelPassedOpensItsRequestsOnce) {
  startServer();
  logIn();
  Gui* hud = Gui::shared();
  player()->level = 5;
  // The server's answer for a gain from level 5 to 7, naming the levels
  // reached.
  auto* data = engine2d::CCDictionary::create();
  data->setObject(engine2d::CCString::create("7"), "level");
  data->setObject(engine2d::CCString::create(std::to_string(player()->exp)), "exp");
  auto* levels = engine2d::CCDictionary::create();
  levels->setObject(engine2d::CCString::create("6"), "0");
  levels->setObject(engine2d::CCString::create("7"), "1");
  data->setObject(levels, "levels");
  auto* reply = engine2d::CCDictionary::create();
  reply->setObject(data, "data");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, reply));
  EXPECT_EQ(player()->level, 7);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sentCount(server_, "order/GetOrderDataCmd") >= 2; }));
  gamekit::pumpFrames(30);
  EXPECT_EQ(sentCount(server_, "order/GetOrderDataCmd"), 2);  // levels 6 and 7
  EXPECT_EQ(sentCount(server_, "DailyMission"), 1);           // level 6 only
  if (TillKeep::TKLevelUpLayer1::hasShared()) TillKeep::TKLevelUpLayer1::shared()->purgePopup();
}

}  // namespace

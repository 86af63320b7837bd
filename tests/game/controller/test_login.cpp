// Logging in and again from scratch against the local game server: the
// parameters of "LoginNew" and "LoadGame", the relogin's steps and answers,
// its error dialogs and bounded retries, the update page, and the server's
// faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "ControllerTestEnv.h"
#include "Ext/Device/TKDevice.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/ControllerState.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ConfirmKit.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "gamekit/PopupKit.h"

using controllertest::GameControllerTest;
using controllertest::NotificationCounter;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKStaticData;
using engine2d::extension::CCSafeNotificationCenter;

namespace {

TKGameController* controller() { return TKGameController::shared(); }

// The caller's parameters: those after the four every command carries.
std::vector<std::string> callerParams(std::vector<std::string> names) {
  names.erase(names.begin(), names.begin() + std::min<size_t>(4, names.size()));
  return names;
}

int indexOf(const std::vector<std::string>& calls, const std::string& call) {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

std::string scriptReply(const std::string& item) {
  return R"([{"json":{"response":[)" + item + R"(],"metadata":{"server_time":)" +
         std::to_string(std::time(nullptr)) + "}}}]";
}

}  // namespace

TEST_F(GameControllerTest, LoginParametersFollowTheSavedIdentities) {
  startServer();
  TKStaticData* settings = TKStaticData::shared();
  const std::vector<std::string> always = {
      "deviceId", "token",    "os",         "snsname",       "ChannelId",    "GameVersion",
      "local",    "language", "OS_VERSION", "PRODUCT_BRAND", "PRODUCT_NAME", "payIcon"};
  // 1: nothing saved. 2: only a game user id. 3: a login code as well.
  TKGameController::doLoginNew(nullptr, nullptr);
  EXPECT_TRUE(TillKeep::TKNetController::shared()->getReloginInProgress());
  settings->setGameuid(77);
  TKGameController::doLoginNew(nullptr, nullptr);
  settings->setString("loginCode", "c0de");
  TKGameController::doLoginNew(nullptr, nullptr);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return controllertest::allParamNames(server_, "LoginNew").size() >= 3; }));
  auto sent = controllertest::allParamNames(server_, "LoginNew");
  std::vector<std::string> first = always;
  first.insert(first.end(), {"osType", "snsType"});  // no "OpenGL" on this GPU
  EXPECT_EQ(callerParams(sent[0]), first);
  std::vector<std::string> second = {"fbUid", "snsUid", "gameuid"};
  second.insert(second.end(), first.begin(), first.end());
  EXPECT_EQ(callerParams(sent[1]), second);
  std::vector<std::string> third = {"fbUid", "snsUid", "gameuid"};
  third.insert(third.end(), always.begin(), always.end());
  third.insert(third.end(), {"loginCode", "osType", "snsType"});
  EXPECT_EQ(callerParams(sent[2]), third);
  EXPECT_EQ(controllertest::paramValue(server_, "LoginNew", "PRODUCT_NAME"), "Model.X");
  EXPECT_EQ(controllertest::paramValue(server_, "LoginNew", "PRODUCT_BRAND"), "Maker. Inc");
  EXPECT_EQ(controllertest::paramValue(server_, "LoginNew", "os"), "iOS");

  TKGameController::doLoadGame(nullptr, nullptr);
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return !controllertest::paramNames(server_, "LoadGame").empty(); }));
  EXPECT_EQ(callerParams(controllertest::paramNames(server_, "LoadGame")),
            (std::vector<std::string>{"payIcon", "GameVersion"}));
}

TEST_F(GameControllerTest, ReloginStepsAndASuccessfulAnswer) {
  startServer();
  controller()->setIsFirstLoading(false);  // a later load places the world itself
  TillKeep::TKNetDefault::setIntValueForKey("authcode", 5);
  NotificationCounter* home = NotificationCounter::create("MUpdateHomeBtn");
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  NotificationCounter* popupClosed = NotificationCounter::create("MModelPopupClosed");
  TillKeep::TKPlayer* before = TKGameObjectManager::shared()->getActivePlayer();
  before->retain();
  controller()->relogin(true);
  EXPECT_NE(TKGameObjectManager::shared()->getActivePlayer(), before);
  before->release();
  EXPECT_EQ(TillKeep::TKNetDefault::getIntValueForKey("authcode"), 0);
  EXPECT_EQ(gamekit::featureCalls().calls(),
            (std::vector<std::string>{
                "loadScreen shown", "TKGameController::_clearCurData", "PetManger::stop",
                "TKNpcManager::stop", "TKPeddlersManager::stop", "TKExpanedWallController::dispose",
                "TKIsoDecLinkController::stop", "TKHitAnimalMananger::stop",
                "TKExpandArchManager::stop", "PetManger::clearMyPetData",
                "post:MUpdateHomeBtn"}));
  // The loading popup covers the farm while the game logs in again.
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::loadScreen::shared());
  EXPECT_EQ(home->count, 1);

  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  const auto& calls = gamekit::featureCalls().calls();
  EXPECT_NE(TillKeep::TKNetDefault::getIntValueForKey("authcode"), 0);
  EXPECT_EQ(TKStaticData::shared()->getGameuid(),
            TKGameObjectManager::shared()->getActivePlayer()->gameuid);
  EXPECT_GT(TKStaticData::shared()->getGameuid(), 0);
  // The world is placed before the feature hand-overs, then the popup closes.
  int placed = indexOf(calls, "TKGameController::addPlayerMapObjects(player)");
  int scored = indexOf(calls, "SNSPlatform::uploadScore(3)");
  int closed = indexOf(calls, "post:MModelPopupClosed");
  ASSERT_GE(placed, 0);
  EXPECT_LT(scored, placed);
  EXPECT_LT(placed, closed);
  EXPECT_LT(indexOf(calls, "post:MReloginSuccess"), closed);
  EXPECT_GE(popupClosed->count, 1);
  EXPECT_NE(gamekit::currentPopup(), TillKeep::loadScreen::shared());
  EXPECT_TRUE(gamekit::pumpUntil(
      [&] { return controllertest::commandsRun(server_, "GetFriendList") == 1; }));
  // The login greeting asks for the ten-day offer the login names and
  // switches its button on with the answer.
  EXPECT_TRUE(gamekit::pumpUntil([] {
    const auto& gui = gamekit::guiCalls();
    return std::find(gui.begin(), gui.end(), "updateActivityBtn(2,1)") != gui.end();
  }));
  EXPECT_EQ(controllertest::paramValue(server_, "other/ActivityBase", "activitykey"), "BuyTenDay");
  EXPECT_NE(std::find(gamekit::guiCalls().begin(), gamekit::guiCalls().end(), "showHeadImg"),
            gamekit::guiCalls().end());
  EXPECT_FALSE(controller()->getIsFirstLoading());
  EXPECT_FALSE(TillKeep::TKNetController::shared()->getReloginInProgress());
  // No social-network login in this build: no bonus.
  gamekit::pumpFrames(5);
  auto names = controllertest::commandsSent(server_);
  EXPECT_EQ(std::count(names.begin(), names.end(), "other/GetAwardFivePoints"), 0);
  EXPECT_EQ(controller()->getReloginFailures(), 0);
}

// Several reasons to log in again at once (a relogin demand, an expired
// session, a long absence) make one relogin: one "LoginNew", one farm.
TEST_F(GameControllerTest, ReloginsAskedForAtOnceMakeOne) {
  startServer();
  controller()->setIsFirstLoading(false);
  controller()->registerForNotify();
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  controller()->relogin(true);
  center->postNotification("MReloginGame");
  controller()->relogin(true);
  EXPECT_EQ(gamekit::reloginCount(), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(done->count, 1);
  EXPECT_EQ(controllertest::commandsRun(server_, "LoginNew"), 1);
  // Once it is over, the next one goes out again.
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 2; }));
  EXPECT_EQ(controllertest::commandsRun(server_, "LoginNew"), 2);
}

TEST_F(GameControllerTest, AServerClockMovedMeanwhileShowsFromTheNextLogin) {
  gamekit::FarmServer::Options options;
  options.control = true;
  startServer(options);
  controller()->setIsFirstLoading(false);
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  // The login's own friend list is answered too.
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return TillKeep::TKNetController::shared()->requestQueueIsEmpty() &&
           controllertest::commandsRun(server_, "GetFriendList") == 1;
  }));
  gamekit::pumpFrames(5);
  EXPECT_NEAR(TillKeep::CommUtil::getCurrentTime(), static_cast<double>(std::time(nullptr)), 5);
  ASSERT_TRUE(server_.advanceClock(7200));
  // Until the next login the game keeps the time difference it had ...
  TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
  command->setCommand("GetFriendList");
  command->doSend();
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return controllertest::commandsRun(server_, "GetFriendList") == 2; }));
  gamekit::pumpFrames(5);
  EXPECT_NEAR(TillKeep::CommUtil::getCurrentTime(), static_cast<double>(std::time(nullptr)), 5);
  // ... and a login takes the moved clock.
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 2; }));
  EXPECT_NEAR(TillKeep::CommUtil::getCurrentTime(),
              static_cast<double>(std::time(nullptr) + 7200), 5);
}

TEST_F(GameControllerTest, TheSocialBonusIsCreditedByTheServersAnswerOnly) {
  startServer();
  controller()->setIsFirstLoading(false);
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  ASSERT_EQ(player->socialXpGood, 0);
  const int serverPoints = player->points;
  // The screen shows another figure than the server's: the answer's wins.
  player->points = serverPoints + 1000;
  controller()->claimSocialBonus();
  EXPECT_EQ(player->points, serverPoints + 1000);  // nothing before the answer
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player->points != serverPoints + 1000; }));
  EXPECT_EQ(player->points, serverPoints + 5);
  EXPECT_EQ(player->socialXpGood, 1);
  // Claimed: not asked again.
  controller()->claimSocialBonus();
  gamekit::pumpFrames(10);
  EXPECT_EQ(controllertest::commandsRun(server_, "other/GetAwardFivePoints"), 1);
  // A refused claim (the server gave it already) changes nothing.
  player->socialXpGood = 0;
  controller()->claimSocialBonus();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player->socialXpGood == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(player->points, serverPoints + 5);
  auto names = controllertest::commandsSent(server_);
  EXPECT_EQ(std::count(names.begin(), names.end(), "other/GetAwardFivePoints"), 2);
}

TEST_F(GameControllerTest, ReloginAnswersThatRefuse) {
  struct Case {
    std::string item;
    const char* info;
    const char* okText;
    const char* url;
  } cases[] = {
      {R"({"status":1,"data":{"error":"badversion","message":"","UpdateUrl":""}})",
       "needNewVersions", "ok", ""},
      {R"({"status":1,"data":{"error":"badversion","message":"Update now","UpdateUrl":"https://u.example/x"}})",
       "Update now", "ok", "https://u.example/x"},
      {R"({"status":0,"errorCode":31,"errorMsg":"Back at five"})", "Back at five", "refresh_game",
       nullptr},
      {R"({"status":0,"errorCode":31})", "StopServer", "refresh_game", nullptr},
      {R"({"status":0,"errorCode":7,"errorMsg":"no"})", "server_error", "ok", nullptr},
      // Answers the game cannot use end in the same dialog, not under the
      // loading popup for good.
      {R"({"status":1,"data":{"error":"maintenance"}})", "server_error", "ok", nullptr},
      {R"({"status":1,"data":{"nologin":"1"}})", "server_error", "ok", nullptr},
      {R"({"status":1,"data":{"login":{"gameuid":"5","authcode":"3"}}})", "server_error", "ok",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    gamekit::FarmServer::Options options;
    options.script = scriptReply(c.item);
    server_.stop();
    startServer(options);
    gamekit::resetConfirmLayer();
    controller()->relogin(true);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !gamekit::confirmState().info.empty(); }));
    EXPECT_EQ(gamekit::confirmState().info, c.info);
    EXPECT_EQ(gamekit::confirmState().okText, c.okText);
    EXPECT_EQ(gamekit::confirmState().type, "SERVER_ERROR");
    EXPECT_TRUE(gamekit::confirmState().hasOk);
    if (c.url != nullptr) {
      EXPECT_EQ(controller()->getUpdateUrl(), c.url);
      continue;  // its OK opens the update page and ends the game
    }
    // OK logs in again, this time against the server's own answer.
    gamekit::featureCalls().clear();
    NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
    EXPECT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(gamekit::reloginCount(), 1);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  }
}

TEST_F(GameControllerTest, ReloginWithoutAResultRetriesWithBackoffThenAsks) {
  EXPECT_FLOAT_EQ(TKGameController::reloginBackoff(1), 1.0f);
  EXPECT_FLOAT_EQ(TKGameController::reloginBackoff(2), 2.0f);
  EXPECT_FLOAT_EQ(TKGameController::reloginBackoff(5), 16.0f);
  EXPECT_FLOAT_EQ(TKGameController::reloginBackoff(30), 60.0f);
  const int base = controller()->getReloginFailures();
  controller()->onReloginNewFail(nullptr);
  EXPECT_EQ(gamekit::reloginCount(), 0);  // not at once
  gamekit::pumpFrames(30);
  EXPECT_EQ(gamekit::reloginCount(), 0);
  gamekit::pumpFrames(90 * (1 << base));
  EXPECT_EQ(gamekit::reloginCount(), 1);
  // Once the automatic tries are used up, the player decides.
  gamekit::resetConfirmLayer();
  while (controller()->getReloginFailures() < TKGameController::kMaxAutoRelogins) {
    controller()->onReloginNewFail(nullptr);
  }
  gamekit::featureCalls().clear();
  controller()->onReloginNewFail(nullptr);
  EXPECT_EQ(gamekit::confirmState().info, "server_error");
  gamekit::pumpFrames(120);
  EXPECT_EQ(gamekit::reloginCount(), 0);
}

TEST_F(GameControllerTest, UpdatePageOpensOnlyHttpsAddresses) {
  struct Case {
    const char* url;
    const char* expected;  // what the child reports
  } cases[] = {// Nothing but the leak checker's notes (threads of the GL driver
               // when an earlier test drew) after the URL: the process ended.
               {"https://store.example/farm",
                "opened https://store.example/farm\n(==[0-9]+==[^\n]*\n)*$"},
               {"HTTPS://store.example/farm",
                "opened HTTPS://store.example/farm\n(==[0-9]+==[^\n]*\n)*$"},
               {"http://store.example/farm", "refused: not an https address"},
               {"file:///etc/passwd", "refused: not an https address"},
               {"javascript:alert(1)", "refused: not an https address"},
               {"", "refused: not an https address"}};  // no store page on this platform
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EXIT(
        {
          engine2d::CCDictionary* item = engine2d::CCDictionary::create();
          engine2d::CCDictionary* data = engine2d::CCDictionary::create();
          data->setObject(engine2d::CCString::create("badversion"), "error");
          data->setObject(engine2d::CCString::create(c.url), "UpdateUrl");
          item->setObject(data, "data");
          controller()->onReloginNewSuccess(TillKeep::TKNetResult::create(0, item));
          engine2d::extension::TKDevice::setUrlOpener([](const std::string& url) {
            std::fprintf(stderr, "opened %s\n", url.c_str());
            return true;
          });
          std::fprintf(stderr, "pressed\n");
          gamekit::pressConfirmOk();
          std::fprintf(stderr, "not ended\n");
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), c.expected);
  }
}

TEST_F(GameControllerTest, LoginSurvivesServerFaultsAndSucceedsOnceTheServerIsBack) {
  const char* faults[] = {"5xx:command=LoginNew,count=-1", "garbage:command=LoginNew,count=-1",
                          "close:command=LoginNew,count=-1",
                          "drop:command=LoginNew,count=-1,seconds=1"};
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    gamekit::FarmServer::Options options;
    options.control = true;
    options.faults = {fault};
    server_.stop();
    startServer(options);
    gamekit::resetConfirmLayer();
    controller()->relogin(true);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::confirmState().hasOk; },
                                   std::chrono::milliseconds(20000)));
    // No answer the game could read: the text says the server was not
    // reached, not that it refused.
    EXPECT_EQ(gamekit::confirmState().info, "server_error3");
    EXPECT_EQ(gamekit::confirmState().type, "SERVER_ERROR");
    controllertest::clearFaults(server_);
    NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
    EXPECT_TRUE(gamekit::pressConfirmOk());
    ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
    EXPECT_GT(TillKeep::TKNetDefault::getIntValueForKey("authcode"), 0);
  }
  // A slow answer is only slow.
  gamekit::FarmServer::Options slow;
  slow.faults = {"delay:command=LoginNew,seconds=1"};
  server_.stop();
  startServer(slow);
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
}

TEST_F(GameControllerTest, ACommandWhoseAnswerIsLostRunsOnceOnTheServer) {
  // The answer to "EnergyCmd" comes too late: the client gives up on it and
  // sends the same body again, which the server answers from its replay
  // cache instead of running the command twice.
  gamekit::FarmServer::Options options;
  options.faults = {"delay:command=EnergyCmd,after=1,seconds=3"};
  startServer(options,
              "<key>send_timeout</key><integer>1</integer>\n"
              "<key>connect_timeout</key><integer>1</integer>\n");
  NotificationCounter* done = NotificationCounter::create("MReloginSuccess");
  controller()->relogin(true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return done->count == 1; }));
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  player->energyTime = 1;  // long ago: the refresh is due
  controller()->doOnGameTick();
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] {
        auto names = controllertest::commandsSent(server_);
        return std::count(names.begin(), names.end(), "EnergyCmd") >= 2;
      },
      std::chrono::milliseconds(15000)));
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); },
                         std::chrono::milliseconds(15000)));
  EXPECT_EQ(controllertest::commandsRun(server_, "EnergyCmd"), 1);
  EXPECT_TRUE(gamekit::confirmState().info.empty());  // no error shown
}

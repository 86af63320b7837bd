// The push token, the user data, the pet messages, and the statistics lines
// as the local game server logs them.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "ControllerTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/ControllerState.h"

using controllertest::GameControllerTest;
using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;
using TillKeep::TKJsonReply;

namespace {

TKGameController* controller() { return TKGameController::shared(); }

// Counts postings on the engine's notification centre.
class EngineCounter : public engine2d::CCObject {
 public:
  // Registers this object for postings of name from any sender. The destructor removes every
  // registration of it, so the centre cannot call a counter that has gone out of scope.
  explicit EngineCounter(const char* name) {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(EngineCounter::onPost), name, nullptr);
  }
  ~EngineCounter() override {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  }
  // Each posting under the name adds one; the posted object is not looked at.
  void onPost(engine2d::CCObject*) { ++count; }
  int count = 0;
};

// Parses each statistics line the server logged into its own document, in logged order; a line
// that is not JSON leaves a document holding a parse error.
std::vector<rapidjson::Document> statsEntries(const gamekit::FarmServer& server) {
  std::vector<rapidjson::Document> out;
  for (const std::string& line : controllertest::statsLines(server)) {
    out.emplace_back();
    out.back().Parse(line.c_str());
  }
  return out;
}

// Values that are not strings read as an empty string, so a wrongly typed field fails the
// comparison rather than being read as a string.
std::string str(const rapidjson::Value& v) { return v.IsString() ? v.GetString() : ""; }

}  // namespace

TEST_F(GameControllerTest, TokenGoesOutOncePerRun) {
  startServer();
  // A token cached at login goes out at once (in a child: once per run).
  EXPECT_EXIT(
      {
        TillKeep::TKStaticData::shared()->setString("farmPSNT", "tok-1");
        TillKeep::TKStaticData::shared()->setInt("farmversioncode", 1000000);
        controller()->parseLoginSuccessData(TKJsonReply::parse(R"({"level":"5"})"));
        gamekit::pumpUntil([&] {
          // Names of all commands the server has received so far; the wait ends once exactly one
          // UpdateToken has arrived.
          auto names = controllertest::commandsSent(server_);
          return std::count(names.begin(), names.end(), "UpdateToken") == 1;
        });
        // _Exit: the temporary directories (the server's among them) stay.
        std::_Exit(controller()->isTokenSent() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Parameters of the child's UpdateToken as received. GameVersion and local each appear twice:
  // once among the first four names and once among the command's own names, which follow in the
  // order listed.
  auto names = controllertest::paramNames(server_, "UpdateToken");
  EXPECT_EQ(std::count(names.begin(), names.end(), "GameVersion"), 2);
  EXPECT_EQ(std::count(names.begin(), names.end(), "local"), 2);
  ASSERT_GE(names.size(), 4u);
  std::vector<std::string> own(names.begin() + 4, names.end());
  EXPECT_EQ(own, (std::vector<std::string>{"token", "os", "snsname", "ChannelId", "GameVersion",
                                           "local", "language", "OS_VERSION", "PRODUCT_BRAND",
                                           "PRODUCT_NAME", "payIcon"}));
  // The token cached in the child is the one that went out.
  EXPECT_EQ(controllertest::paramValue(server_, "UpdateToken", "token"), "tok-1");

  // Without a token the login waits for the device to report one.
  if (controller()->isTokenSent()) GTEST_SKIP() << "the token went out earlier in this run";
  controller()->parseLoginSuccessData(TKJsonReply::parse(R"({"level":"5"})"));
  gamekit::pumpFrames(5);
  TillKeep::TKStaticData::shared()->setString("farmPSNT", "tok-2");
  TillKeep::TKStaticData::shared()->setInt("farmversioncode", 1000000);
  auto* center = engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter();
  // Two postings of the device event plus a direct onSendToken call must together send the token
  // only once.
  center->postNotification("IOSTOKENGET");
  center->postNotification("IOSTOKENGET");
  controller()->onSendToken(nullptr);
  EXPECT_TRUE(controller()->isTokenSent());
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    auto sent = controllertest::commandsSent(server_);
    return std::count(sent.begin(), sent.end(), "UpdateToken") == 2;
  }));
  // Extra frames give any duplicate send time to reach the server before the final count.
  gamekit::pumpFrames(20);
  auto sent = controllertest::commandsSent(server_);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "UpdateToken"), 2);  // the child's and this one
}

TEST_F(GameControllerTest, UserDataOnTheOwnFarmOnly) {
  startServer();
  // Before any login the farm has no user data to ask for.
  TillKeep::TKGameObjectManager::shared()->getActivePlayer()->gameuid = 0;
  // With gameuid 0, no LoadUserData goes out.
  controller()->_doLoadUserData();
  TillKeep::TKGameObjectManager::shared()->getActivePlayer()->gameuid = 1234;
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  {
    // While visiting a friend's farm no request goes out either; the end of the scope ends the
    // visit.
    gamekit::ScopedNeighbor visit(friendPlayer);
    controller()->_doLoadUserData();
  }
  controller()->_doLoadUserData();
  // Only the third call, on the own farm with a uid, sends a request. The extra frames let a stray
  // request show up before the list is checked.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !server_.captured().empty(); }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(controllertest::commandsSent(server_), std::vector<std::string>{"LoadUserData"});

  // Counts postings on the engine's own centre, not the safe centre used for the token.
  EngineCounter updated("UPDATEPLAYERACOUNT");
  CCDictionary* item = CCDictionary::create();
  item->setObject(TKJsonReply::parse(R"({"thiefMessage":{"t":"1"},"albumPlayers":{}})"), "data");
  // A reply whose thiefMessage is an object posts the account update once and stores that object.
  controller()->_doLoadUserDataSucc(TillKeep::TKNetResult::create(0, item));
  EXPECT_EQ(updated.count, 1);
  ASSERT_NE(controller()->getthiefmessage(), nullptr);
  EXPECT_STREQ(controller()->getthiefmessage()->valueForKey("t")->getCString(), "1");
  // Without "thiefMessage" the last one stays.
  CCDictionary* bare = CCDictionary::create();
  // A thiefMessage of text type, like a null result, posts nothing and keeps the stored message.
  bare->setObject(TKJsonReply::parse(R"({"thiefMessage":"x"})"), "data");
  controller()->_doLoadUserDataSucc(TillKeep::TKNetResult::create(0, bare));
  controller()->_doLoadUserDataSucc(nullptr);
  EXPECT_EQ(updated.count, 1);
  EXPECT_STREQ(controller()->getthiefmessage()->valueForKey("t")->getCString(), "1");
}

TEST_F(GameControllerTest, PetMessagesOneRecordPerSender) {
  controller()->setPetMessage(
      40, CCString::create("100:7:1:2:3,200:7:4:5:6:Ann:9,300:8:1:1:1:Bob,bad:entry,,1:2:3:4"));
  CCArray* records = controller()->getPetMessageArr();
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->count(), 2u);
  auto* first = static_cast<CCDictionary*>(records->objectAtIndex(0));
  EXPECT_STREQ(first->valueForKey("time")->getCString(), "100");
  EXPECT_STREQ(first->valueForKey("gameuid")->getCString(), "7");
  EXPECT_STREQ(first->valueForKey("fbanimal")->getCString(), "3");
  EXPECT_STREQ(first->valueForKey("count")->getCString(), "2");
  EXPECT_STREQ(first->valueForKey("type")->getCString(), "animalmessage");
  // A record without a sixth field has no name key, and one without a seventh field has no level
  // key.
  EXPECT_EQ(first->objectForKey("name"), nullptr);
  auto* second = static_cast<CCDictionary*>(records->objectAtIndex(1));
  EXPECT_STREQ(second->valueForKey("name")->getCString(), "Bob");
  EXPECT_EQ(second->objectForKey("level"), nullptr);
  EXPECT_STREQ(second->valueForKey("count")->getCString(), "1");

  // Another house replaces the texts; the array handed out before is emptied.
  records->retain();
  controller()->setPetMessage(41, CCString::create("5:9:0:0:0:Cy:3"));
  EXPECT_EQ(records->count(), 0u);
  records->release();
  ASSERT_EQ(controller()->getPetMessageArr()->count(), 1u);
  auto* only = static_cast<CCDictionary*>(controller()->getPetMessageArr()->objectAtIndex(0));
  EXPECT_STREQ(only->valueForKey("level")->getCString(), "3");
  // getPetMessage returns a separate array holding the same records, and the caller releases it.
  CCArray* fresh = controller()->getPetMessage();
  EXPECT_EQ(fresh->count(), 1u);
  EXPECT_NE(fresh, controller()->getPetMessageArr());
  fresh->release();
}

TEST_F(GameControllerTest, StatisticsLinesReachOnlyTheGameServer) {
  startServer();
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  // Statistics start switched on, with uid 55 and level 6, and the lines below carry these values.
  global->openStats = true;
  TKGameObjectManager::shared()->getActivePlayer()->gameuid = 55;
  TKGameObjectManager::shared()->getActivePlayer()->level = 6;
  // Counts are measured from the controller's running total, which earlier tests have already
  // raised.
  const int before = controller()->getStatRequestCount();
  controller()->statLog("say \"hi\" \\ & done");
  controller()->statAction("%s %d", "app_loginnew", 3);
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  player->retain();
  // The player is retained across the gap so that clearing the active player does not destroy it;
  // the action sent meanwhile has no player.
  TKGameObjectManager::shared()->setActivePlayer(nullptr);
  controller()->statAction("nobody");
  TKGameObjectManager::shared()->setActivePlayer(player);
  player->release();
  controller()->statAction("%s", std::string(20000, 'a').c_str());
  // With statistics off, the action "hidden" is dropped, but statLogInfo still sends its log line.
  global->openStats = false;
  controller()->statAction("hidden");
  controller()->statLogInfo("%s,%s", "Milestone", "off");
  // The login adds one Milestone log line and two tracking lines, and the first load after it adds
  // the UserInfo line, for nine in all.
  controller()->parseLoginSuccessData(TKJsonReply::parse(R"({"level":"6"})"));
  controller()->setIsFirstLoading(true);
  TKGameObjectManager::shared()->getActivePlayer()->exp = 40;
  controller()->parseLoadGameSuccessData(TKJsonReply::parse("{}"));
  EXPECT_EQ(controller()->getStatRequestCount() - before, 9);  // 3 log, 3 action, 3 tracking
  // Anywhere but the game server is refused.
  global->logStatUrl = "http://203.0.113.9/stats/log";
  controller()->statLog("elsewhere");
  EXPECT_EQ(controller()->getStatRequestCount() - before, 9);

  // The server logs the nine lines in the order they were made.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return controllertest::statsLines(server_).size() >= 9; }));
  gamekit::pumpFrames(10);
  auto entries = statsEntries(server_);
  ASSERT_EQ(entries.size(), 9u);
  std::vector<std::string> kinds;
  for (auto& e : entries) kinds.push_back(str(e["kind"]));
  EXPECT_EQ(kinds, (std::vector<std::string>{"log", "action", "action", "action", "log", "log",
                                             "track", "track", "log"}));
  EXPECT_TRUE(entries[0]["token_ok"].GetBool());
  // Quotes, a backslash and an ampersand in a logged text arrive unchanged.
  EXPECT_EQ(str(entries[0]["stats"][0]), "say \"hi\" \\ & done");
  std::vector<std::string> keys;
  for (auto it = entries[0]["userinfo"].MemberBegin(); it != entries[0]["userinfo"].MemberEnd();
       ++it) {
    keys.push_back(it->name.GetString());
  }
  // The user info fields must arrive in exactly this order.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"gameuid", "newuser", "country", "os", "ov", "devModel",
                                      "channel", "version", "pid", "userId", "server", "netType"}));
  EXPECT_EQ(str(entries[0]["userinfo"]["gameuid"]), "55");
  EXPECT_EQ(str(entries[0]["userinfo"]["devModel"]), "Maker, Inc Model,X");
  EXPECT_EQ(str(entries[0]["userinfo"]["server"]), "1024X768");
  EXPECT_EQ(str(entries[1]["act"]),
            "GV=1.0 l=en_US minfo=Maker, Inc-Model,X-Linux6 uid=dev:device-1 guid=55 lv=6 "
            "act=app_loginnew 3");
  // With no active player, the action line has no guid or lv and carries dv=desk instead.
  EXPECT_EQ(str(entries[2]["act"]),
            "GV=1.0 l=en_US minfo=Maker, Inc-Model,X-Linux6 uid=dev:device-1 dv=desk act=nobody");
  const std::string longAct = str(entries[3]["act"]);
  // Of the 20000 characters after " act=", exactly 16384 reach the server.
  EXPECT_EQ(longAct.size() - longAct.find(" act=") - 5, 16384u);
  EXPECT_EQ(str(entries[4]["stats"][0]), "Milestone,off");
  EXPECT_EQ(str(entries[5]["stats"][0]), "Milestone,Loading,LoginCommand.onSuccess,0");
  EXPECT_EQ(str(entries[6]["device"]), "dev:device-1");
  EXPECT_NE(str(entries[6]["query"]).find("action=visit&update=ref,xafrom="), std::string::npos);
  // The second tracking query starts with the language update followed by a timestamp.
  EXPECT_EQ(str(entries[7]["query"]).rfind("update0=language,en_US&timestamp=", 0), 0u);
  // isnew, exp, level, points, coin, VIP level of the first load.
  EXPECT_EQ(str(entries[8]["stats"][0]), "UserInfo,0,40,6,0,0,0");
}

// Only plain http to the running game server's own host and port is accepted. Another port, https
// on the same port, another host, a relative path and an empty string are all refused.
TEST(StatisticsTargets, OnlyTheGatewaysOrigin) {
  gamekit::FarmServer server;
  ASSERT_TRUE(server.start());
  server.useAsGameServer();
  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {{server.url("/stats/log"), true},
               {server.url("/stats/hovelink/x?y=1"), true},
               {"http://127.0.0.1:1/stats/log", false},
               {"https://127.0.0.1:" + std::to_string(server.port()) + "/stats", false},
               {"http://evil.example/stats", false},
               {"stats/log", false},
               {"", false}};
  for (const Case& c : cases) {
    // The URL is printed with any failure so the failing row can be identified.
    EXPECT_EQ(TKGameController::isAllowedStatUrl(c.url), c.allowed) << c.url;
  }
}

// The session against the local game server: a fresh player's login and
// load-game replies fill the model without a warning, and the commands the
// session sends itself ("DailyMission", "order/TradeCmd") reach the server.

#include <algorithm>

#include "Model/DAO/TKUserTrade.h"
#include "SessionTestEnv.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/LogSink.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using sessiontest::json;
using TillKeep::TKNetDefault;

namespace {

// Keeps the result data of the commands it is attached to.
class Replies : public engine2d::CCObject {
 public:
  void onSuccess(CCObject* result) {
    auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
    if (r != nullptr && r->getResultData() != nullptr) {
      data->addObject(r->getResultData());
    }
    ++answers;
  }
  void onFail(CCObject*) { ++answers; }
  void attach(TillKeep::TKNetCommand* command) {
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(this, callfuncO_selector(Replies::onSuccess), nullptr));
    command->setFailCallback(
        engine2d::CCCallFuncO::create(this, callfuncO_selector(Replies::onFail), nullptr));
  }
  engine2d::CCArray* data = engine2d::CCArray::create();
  int answers = 0;
};

class ServerSessionTest : public sessiontest::SessionTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The seed farm's items are those of the game's own configuration.
    readGameConfiguration();
    clock.reset();  // the server runs on the machine's clock
    ASSERT_TRUE(startServer());
    replies_ = new Replies();
    replies_->data->retain();
  }
  void TearDown() override {
    stopServer();
    replies_->data->release();
    replies_->release();
    SessionTest::TearDown();
  }

  // Logs in as a new player; the reply's data ("login" and "loadgame").
  CCDictionary* loginNew() {
    TKNetDefault::setStringValueForKey("uid", "dev:session-player");
    TKNetDefault::setIntValueForKey("authcode", 0);
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", "session-device");
    replies_->attach(command);
    command->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return replies_->answers > 0; }));
    if (replies_->data->count() == 0) return nullptr;
    auto* data = static_cast<CCDictionary*>(replies_->data->objectAtIndex(0));
    auto* login = dynamic_cast<CCDictionary*>(data->objectForKey("login"));
    if (login != nullptr) {
      TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
      TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
    }
    return data;
  }

  // Names of every command the server read so far.
  std::vector<std::string> commandsSeen() {
    std::vector<std::string> names;
    for (const auto& request : server.captured()) {
      for (const auto& name : request.commands) names.push_back(name);
    }
    return names;
  }
  bool waitForCommand(const std::string& name) {
    return gamekit::pumpUntil([&] {
      for (const auto& seen : commandsSeen())
        if (seen == name) return true;
      return false;
    });
  }

  Replies* replies_ = nullptr;
};

TEST_F(ServerSessionTest, AFreshPlayersRepliesFillTheModelWithoutAWarning) {
  CCDictionary* data = loginNew();
  ASSERT_NE(data, nullptr);
  auto* login = dynamic_cast<CCDictionary*>(data->objectForKey("login"));
  auto* loadgame = dynamic_cast<CCDictionary*>(data->objectForKey("loadgame"));
  ASSERT_NE(login, nullptr);
  ASSERT_NE(loadgame, nullptr);

  testkit::LogSink log;
  // The game controller's order.
  player()->setData(login);
  session()->setLoginData(login);
  player()->initBuildings(loadgame);
  session()->setLoadGameData(loadgame);
  player()->setAlbumData(dynamic_cast<CCDictionary*>(loadgame->objectForKey("user_album")));
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();

  EXPECT_EQ(session()->isNew, 1);
  EXPECT_EQ(player()->coin, 1200);
  EXPECT_GT(player()->entityList->count(), 0u);
  EXPECT_EQ(session()->getItemCountInPackageById(100003), 10);
  EXPECT_EQ(session()->getItemCountInPackageById(320001), 4);
  // The server's day number: a fresh player has a seven-day reward due.
  EXPECT_GT(session()->sevenDayToday, 0);
  EXPECT_NE(session()->sevenDayToday, session()->sevenDayLastDay);
  EXPECT_EQ(session()->payback, 1);
  // The empty market gets its locked cells.
  EXPECT_GE(session()->tradelist->count(), 1u);
}

TEST_F(ServerSessionTest, TheMerchantRequestGoesOutOnlyWhenSwitchedOn) {
  ASSERT_NE(loginNew(), nullptr);
  session()->openparams = "expressActivity:1";
  session()->setLoadGameData(CCDictionary::create());
  session()->openparams = "expressActivity:1,DailyMission:1";
  session()->setLoadGameData(CCDictionary::create());
  ASSERT_TRUE(waitForCommand("DailyMission"));
  gamekit::pumpFrames(5);
  std::vector<std::string> seen = commandsSeen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "DailyMission"), 1);
  for (const auto& request : server.captured()) {
    if (request.body.find("DailyMission") != std::string::npos) {
      EXPECT_NE(request.body.find("\"action\":\"getUserActivityData\""), std::string::npos)
          << request.body;
    }
  }
}

TEST_F(ServerSessionTest, FriendsOpenStallCellsAndTheServerIsTold) {
  ASSERT_NE(loginNew(), nullptr);
  session()->initTradeList(json("{}"));
  session()->fbTradeCellCount = 0;
  session()->rawFbFriendsCnt = 0;
  session()->fbFriendCount = 8;  // 3 for the first cell, 5 more for the second
  session()->addNewFBTradeCell();
  EXPECT_EQ(session()->fbTradeCellCount, 2);
  ASSERT_TRUE(waitForCommand("order/TradeCmd"));
  bool found = false;
  for (const auto& request : server.captured()) {
    if (request.body.find("order/TradeCmd") == std::string::npos) continue;
    found = true;
    EXPECT_NE(request.body.find("\"action\":\"buyFbTradeCell\""), std::string::npos);
    EXPECT_NE(request.body.find("\"fbBoxCount\":2"), std::string::npos) << request.body;
  }
  EXPECT_TRUE(found);

  // While a friend's farm is shown the friend list opens nothing.
  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(neighbour);
  session()->fbFriendCount = 40;
  session()->addNewFBTradeCell();
  EXPECT_EQ(session()->fbTradeCellCount, 2);
  EXPECT_EQ(session()->friendTradelist->count(), 0u);
}

}  // namespace

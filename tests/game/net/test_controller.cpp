// The network controller against the local game server: one request in
// flight and batches, the server's relogin and gateway demands, resends,
// transport failures, the background flush and uploads.

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Ext/CCSafeNotificationCenter.h"
#include "NetTestEnv.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/LoopbackHttpServer.h"

using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::TKHttpClient;
using TillKeep::TKNetCommand;
using TillKeep::TKNetController;
using TillKeep::TKStaticData;

namespace {

const char* kOk = R"({"json":{"response":[{"status":1,"data":{}}]}})";

// Records the notifications of the protocol, by name.
class Notes : public CCObject {
 public:
  Notes() {
    auto* c = CCSafeNotificationCenter::sharedNotificationCenter();
    c->addObserver(this, callfuncO_selector(Notes::relogin), "MReloginGame", nullptr);
    c->addObserver(this, callfuncO_selector(Notes::reload), "MReloadGame", nullptr);
    c->addObserver(this, callfuncO_selector(Notes::resendFail), "MResendFail", nullptr);
    c->addObserver(this, callfuncO_selector(Notes::unavailable), "MServiceUnavaible", nullptr);
  }
  void stop() {
    auto* c = CCSafeNotificationCenter::sharedNotificationCenter();
    for (const char* name : {"MReloginGame", "MReloadGame", "MResendFail", "MServiceUnavaible"}) {
      c->removeObserver(this, name);
    }
  }
  void relogin(CCObject* object) { add("MReloginGame", dynamic_cast<TKNetController*>(object)); }
  void reload(CCObject* object) { add("MReloadGame", dynamic_cast<TKNetController*>(object)); }
  void resendFail(CCObject* object) { add("MResendFail", dynamic_cast<TKNetCommand*>(object)); }
  void unavailable(CCObject* object) {
    auto* status = dynamic_cast<engine2d::CCInteger*>(object);
    seen.push_back("MServiceUnavaible " + std::to_string(status ? status->getValue() : 0));
  }
  std::vector<std::string> seen;

 private:
  void add(const char* name, CCObject* expectedObject) {
    seen.push_back(expectedObject ? name : std::string(name) + " (wrong object)");
  }
};

std::string script(std::initializer_list<const char*> entries) {
  std::string text = "[";
  for (const char* e : entries) text += std::string(text.size() > 1 ? "," : "") + e;
  return text + "]";
}

class ControllerTest : public nettest::NetTest {
 protected:
  void startServer(const std::string& scriptText, const std::string& extra = "") {
    gamekit::FarmServer::Options options;
    options.script = scriptText;
    ASSERT_TRUE(server_.start(options));
    server_.useAsGameServer(extra);
    TillKeep::TKGlobalData::shared()->maxBatchCommands = 5;
    notes_ = new Notes();
    sink_ = nettest::ResultSink::create();
    sink_->retain();
  }
  void TearDown() override {
    TKNetController::purgeShared();
    TKHttpClient::destroyInstance();
    if (notes_) {
      notes_->stop();
      notes_->release();
      notes_ = nullptr;
    }
    CC_SAFE_RELEASE_NULL(sink_);
    nettest::NetTest::TearDown();
  }
  TKNetCommand* send(const std::string& name, bool canResend = true) {
    TKNetCommand* c = TKNetCommand::create();
    c->setCommand(name);
    c->setCanResend(canResend);
    sink_->attach(c);
    c->doSend();
    return c;
  }
  bool settled() { return TKNetController::shared()->requestQueueIsEmpty(); }
  bool waitSettled() {
    return gamekit::pumpUntil([this] { return settled(); });
  }

  gamekit::FarmServer server_;
  Notes* notes_ = nullptr;
  nettest::ResultSink* sink_ = nullptr;
};

TEST_F(ControllerTest, CommandsIssuedWhileARequestIsPendingLeaveAsOneBatch) {
  startServer(script({kOk, R"({"json":{"response":[{"status":1,"data":{}},{"status":1,"data":{}},)"
                           R"({"status":1,"data":{}}]}})"}));
  send("A");
  send("B");
  send("C");
  send("D");
  TKNetController* controller = TKNetController::shared();
  EXPECT_EQ(controller->getSendQueueSize(), 3u);
  EXPECT_FALSE(controller->requestQueueIsEmpty());
  ASSERT_TRUE(waitSettled());
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].commands, (std::vector<std::string>{"A"}));
  EXPECT_EQ(requests[1].commands, (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_TRUE(requests[0].verified && requests[1].verified);
  EXPECT_EQ(sink_->successes(), 4);
}

TEST_F(ControllerTest, BatchSizeTwoFlushesFiveQueuedCommandsAsTwoTwoOne) {
  startServer(script({kOk, kOk, kOk, kOk}));
  TillKeep::TKGlobalData::shared()->maxBatchCommands = 2;
  for (const char* n : {"X0", "X1", "X2", "X3", "X4", "X5"}) send(n);
  ASSERT_TRUE(waitSettled());
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].commands, (std::vector<std::string>{"X1", "X2"}));
  EXPECT_EQ(requests[2].commands, (std::vector<std::string>{"X3", "X4"}));
  EXPECT_EQ(requests[3].commands, (std::vector<std::string>{"X5"}));
}

TEST_F(ControllerTest, TheFirstCommandGoesOutEvenWhileAnotherRequestIsPending) {
  startServer(script({kOk, kOk}));
  TillKeep::TKHttpRequest* other = new TillKeep::TKHttpRequest();
  other->setRequestType(engine2d::extension::CCHttpRequest::kHttpGet);
  other->setUrl(server_.url("/health").c_str());
  TKHttpClient::getInstance()->send(other);
  other->release();
  send("First");
  EXPECT_EQ(TKHttpClient::getInstance()->getRequestQueueSize(), 2);
  send("Second");
  EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 1u);
  ASSERT_TRUE(waitSettled());
}

TEST_F(ControllerTest, RelogInDemandsShowThePopupAndAnswerTheCallerAtOnce) {
  struct Case {
    int code;
    const char* info;
    const char* ok;
  } cases[] = {{29, "server_error", "refresh_game"}, {1006, "LoginAlready", "ok"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    startServer("[{\"json\":{\"errorCode\":" + std::to_string(c.code) +
                ",\"errorMsg\":\"again\",\"response\":[{\"status\":1,\"data\":{}}]}}]");
    send("A");
    send("Queued");
    ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); }));
    gamekit::pumpFrames(5);
    // No success: the items are not read; the caller hears the code once.
    ASSERT_EQ(sink_->calls.size(), 1u);
    EXPECT_FALSE(sink_->calls[0].success);
    EXPECT_EQ(sink_->calls[0].code, c.code);
    EXPECT_EQ(gamekit::confirmState().info, c.info);
    EXPECT_EQ(gamekit::confirmState().okText, c.ok);
    EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
    // The queue is not flushed.
    EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 1u);
    EXPECT_EQ(server_.captured().size(), 1u);
    ASSERT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 0u);
    EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MReloginGame"}));
    // The dropped command hears of it too.
    ASSERT_EQ(sink_->calls.size(), 2u);
    EXPECT_EQ(sink_->calls[1].code, TillKeep::kNetErrorDropped);
    TearDown();
    server_.stop();
    SetUp();
  }
}

TEST_F(ControllerTest, GatewaySwitchResendsTheSameBytesToAnAllowedGatewayOnly) {
  struct Case {
    const char* name;
    const char* reply;
    const char* target;
  } cases[] = {
      {"allowed", R"({"json":{"errorCode":30,"gateway_url":"http://127.0.0.1:@PORT@/gateway2"}})",
       "/gateway2"},
      {"no url", R"({"json":{"errorCode":30}})", "/gateway_backup"},
      {"foreign host", R"({"json":{"errorCode":30,"gateway_url":"http://evil.example.com/g?t=x"}})",
       "/gateway_backup"},
      {"user info",
       R"({"json":{"errorCode":30,"gateway_url":"http://127.0.0.1:@PORT@@evil.example.com/g"}})",
       "/gateway_backup"},
      {"foreign port", R"({"json":{"errorCode":30,"gateway_url":"http://127.0.0.1:1/anything"}})",
       "/gateway_backup"},
      {"foreign scheme",
       R"({"json":{"errorCode":30,"gateway_url":"https://127.0.0.1:@PORT@/gateway2"}})",
       "/gateway_backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startServer(script({c.reply, kOk}));
    send("A", false);  // resent although it may not be resent
    ASSERT_TRUE(gamekit::pumpUntil([this] { return sink_->successes() == 1; }));
    auto requests = server_.captured();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/gateway");
    EXPECT_EQ(requests[1].target, c.target);
    EXPECT_EQ(requests[1].body, requests[0].body);
    TKStaticData* settings = TKStaticData::shared();
    EXPECT_EQ(settings->getInt("useBackupServer", 0), 1);
    EXPECT_EQ(settings->getString("gateway_url"),
              std::string(c.target) == "/gateway2" ? server_.url("/gateway2") : "");
    TearDown();
    server_.stop();
    SetUp();
  }
}

TEST_F(ControllerTest, AllowedGatewaysMatchSchemeHostAndPortAndPlainHttpOnlyOnLoopback) {
  auto useSettings = [](const std::string& gateway, const std::string& backup) {
    std::string resources = gamekit::makeTempDir();
    std::ofstream(resources + "settings.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "<key>gateway</key><string>" << gateway << "</string>\n"
        << "<key>gateway_backup</key><string>" << backup << "</string>\n</dict>\n</plist>\n";
    TKStaticData::purgeShared();
    engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  };
  useSettings("https://game.example.com/gateway", "http://127.0.0.1:8765/gateway");
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://game.example.com/other", true},
      {"https://GAME.example.com:443/x?y=1", true},
      {"https://game.example.com:8443/x", false},
      {"http://game.example.com/x", false},
      {"http://game.example.com:443/x", false},
      {"http://127.0.0.1:8765/elsewhere", true},
      {"HTTP://127.0.0.1:8765", true},
      {"http://127.0.0.1/gateway", false},
      {"http://127.0.0.1:22/", false},
      {"http://127.0.0.1:08765/", true},
      {"http://127.0.0.1:99999/", false},
      {"http://127.0.0.1:87a5/", false},
      {"http://127.0.0.1:/", false},
      {"ftp://127.0.0.1:8765/", false},
      {"http://127.0.0.1:8765@evil.example.com/", false},
      {"game.example.com/gateway", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKNetController::isAllowedGateway(c.url), c.allowed) << c.url;
  }
  // A plain http gateway elsewhere than this machine allows nothing.
  useSettings("http://game.example.com/gateway", "");
  EXPECT_FALSE(TKNetController::isAllowedGateway("http://game.example.com/gateway"));
  EXPECT_FALSE(TKNetController::isAllowedGateway("https://game.example.com/gateway"));
  TKStaticData::purgeShared();
  gamekit::useGameResources();
}

TEST_F(ControllerTest, GatewaySwitchesAreBoundedLikeResends) {
  const char* again = R"({"json":{"errorCode":30}})";
  startServer(script({again, again, again, again, again, again}),
              "<key>max_resend_count</key><integer>2</integer>");
  send("A");
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !notes_->seen.empty(); }));
  gamekit::pumpFrames(5);
  // Sent once and switched twice; the third switch is refused.
  EXPECT_EQ(server_.captured().size(), 3u);
  EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MResendFail"}));
  EXPECT_EQ(gamekit::confirmState().info, "server_error3");
}

TEST_F(ControllerTest, GatewayChoiceFromTheSavedSettings) {
  startServer("");
  TKStaticData* settings = TKStaticData::shared();
  const std::string primary = server_.url("/gateway");
  const std::string backup = server_.url("/gateway_backup");
  const std::string other = server_.url("/gateway9");
  struct Case {
    int useBackup;
    std::string saved;
    std::string expected;
    int backupAfter;
  } cases[] = {
      {1, primary, primary, 0},  // saved equals the primary: back to normal
      {1, "", backup, 1},       {1, "short", backup, 1},
      {1, other, other, 1},     {1, "http://evil.example.com/gateway", backup, 1},
      {0, other, primary, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    settings->setInt("useBackupServer", c.useBackup);
    settings->setString("gateway_url", c.saved);
    TKNetController::shared()->setupGateway();
    EXPECT_EQ(TKNetController::shared()->getUrlPath(), c.expected);
    EXPECT_EQ(settings->getInt("useBackupServer", 0), c.backupAfter);
  }
}

TEST_F(ControllerTest, RefusedConnectionsAreRetriedAfterABackoffThenReload) {
  testkit::ClosedPort closed;
  startServer("");
  std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/gateway";
  TKNetController* controller = TKNetController::shared();
  controller->setUrlPath(refused);
  TKNetCommand* command = send("A");
  // Each resend waits its back-off in game frames (60 a second); a command
  // made meanwhile waits behind it.
  for (int resend = 1; resend <= 3; ++resend) {
    ASSERT_TRUE(gamekit::pumpUntil([&] { return controller->isResendWaiting(); }));
    ASSERT_EQ(command->getSendCount(), resend);
    const int frames = static_cast<int>(TKNetController::resendDelay(resend) * 60.0f);
    gamekit::pumpFrames(frames - 2);
    EXPECT_TRUE(controller->isResendWaiting()) << "resend " << resend;
    EXPECT_EQ(command->getSendCount(), resend);
    if (resend == 1) {
      send("B");
      EXPECT_EQ(controller->getSendQueueSize(), 1u);
    }
    gamekit::pumpFrames(4);
    EXPECT_EQ(command->getSendCount(), resend + 1);
  }
  // A's tries are spent; B, which waited behind it, then left and waits for
  // its own resend.
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return sink_->calls.size() == 1 && controller->isResendWaiting(); }));
  EXPECT_EQ(command->getSendCount(), 4);
  EXPECT_EQ(sink_->calls[0].code, -1);
  EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MResendFail"}));
  // One popup, and its OK reloads the game; what still waits is dropped.
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKConfirmLayer::shared());
  // The server was not reached: the text says so.
  EXPECT_EQ(gamekit::confirmState().info, "server_error3");
  EXPECT_EQ(gamekit::confirmState().okText, "refresh_game");
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MResendFail", "MReloadGame"}));
  EXPECT_FALSE(controller->isResendWaiting());
  ASSERT_EQ(sink_->calls.size(), 2u);
  EXPECT_EQ(sink_->calls[1].code, TillKeep::kNetErrorDropped);
  gamekit::pumpFrames(120);
  EXPECT_EQ(sink_->calls.size(), 2u);
}

TEST_F(ControllerTest, BackoffRunsFiveResendsInAboutHalfAMinute) {
  float total = 0.0f;
  for (int resend = 1; resend <= 5; ++resend) total += TKNetController::resendDelay(resend);
  EXPECT_EQ(total, 30.0f);
  EXPECT_EQ(TKNetController::resendDelay(1), 1.0f);
  EXPECT_EQ(TKNetController::resendDelay(9), 15.0f);
  // The game's own settings allow those five.
  ASSERT_EQ(TKStaticData::shared()->intFromKey("max_resend_count"), 5);
}

TEST_F(ControllerTest, ACommandMadeWhileTheServerIsDownIsDeliveredOnceWhenItReturns) {
  startServer(script({kOk, kOk}));
  server_.stop();
  TKNetController* controller = TKNetController::shared();
  TKNetCommand* a = send("A");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return controller->isResendWaiting(); }));
  EXPECT_FALSE(controller->requestQueueIsEmpty());  // leaving the game now asks first
  const std::string body = a->getCmdMessage();
  send("B");
  EXPECT_EQ(controller->getSendQueueSize(), 1u);
  // The server comes back while A waits for its resend.
  ASSERT_TRUE(server_.restart());
  ASSERT_TRUE(gamekit::pumpUntil([this] { return sink_->calls.size() == 2; },
                                 std::chrono::milliseconds(20000)));
  EXPECT_EQ(sink_->successes(), 2);
  EXPECT_EQ(a->getSendCount(), 2);
  ASSERT_TRUE(server_.waitForCaptured(2, std::chrono::milliseconds(5000)));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, body);  // the same signed bytes
  EXPECT_EQ(requests[0].commands, (std::vector<std::string>{"A"}));
  EXPECT_EQ(requests[1].commands, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(notes_->seen.empty());
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST_F(ControllerTest, ARequestRefusedForTheDeviceClockIsSignedAgainOnceWithTheServersTime) {
  startServer("");
  int delta = 0;
  {
  gamekit::ScopedDeviceTime twoHoursAhead(static_cast<long long>(std::time(nullptr)) + 7200);
  TKNetCommand* login = TKNetCommand::create();
  login->setCommand("LoginNew");
  login->add("deviceId", "device-two-hours-ahead");
  sink_->attach(login);
  login->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); }));
  delta = TillKeep::TKGlobalDefine::shared()->getDeltaTime();
  EXPECT_EQ(login->getSendCount(), 2);
  }
  EXPECT_EQ(sink_->successes(), 1);
  EXPECT_NEAR(delta, 7200, 5);
  ASSERT_TRUE(server_.waitForCaptured(2, std::chrono::milliseconds(5000)));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].verified);
  EXPECT_TRUE(requests[1].verified);
  EXPECT_TRUE(notes_->seen.empty());
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST_F(ControllerTest, AClockRefusalIsAnsweredBySigningAgainOnlyOnce) {
  const char* stale =
      R"({"status":403,"json":{"errorCode":9006,"errorMsg":"stale",)"
      R"("metadata":{"server_time":1700003600}}})";
  startServer(script({stale, stale}));
  gamekit::ScopedDeviceTime now(1700000000);
  TKNetCommand* command = send("A");
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); }));
  EXPECT_EQ(command->getSendCount(), 2);
  ASSERT_EQ(sink_->failures(), 1);
  EXPECT_EQ(sink_->calls[0].code, -1);
  ASSERT_TRUE(server_.waitForCaptured(2, std::chrono::milliseconds(5000)));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 2u);
  // Dated by the server's clock and signed anew.
  EXPECT_NE(requests[0].body.find("\"time\":1700000000"), std::string::npos);
  EXPECT_NE(requests[1].body.find("\"time\":1700003600"), std::string::npos);
}

TEST_F(ControllerTest, CommandsQueuedBehindAnExhaustedOneStillLeaveAsABatch) {
  const char* both = R"({"json":{"response":[{"status":1,"data":{}},{"status":1,"data":{}}]}})";
  startServer(script({R"({"delay":2.5,"json":{}})", R"({"delay":2.5,"json":{}})", both}),
              "<key>max_resend_count</key><integer>1</integer>"
              "<key>send_timeout</key><integer>1</integer>");
  TKNetCommand* a = send("A");
  send("B");
  send("C");
  ASSERT_TRUE(gamekit::pumpUntil([this] { return sink_->calls.size() == 3; },
                                 std::chrono::milliseconds(15000)));
  EXPECT_EQ(a->getSendCount(), 2);
  // A failed after its resend; B and C went out at once, together, and were
  // answered.
  EXPECT_EQ(sink_->calls[0].code, -1);
  EXPECT_EQ(sink_->successes(), 2);
  ASSERT_TRUE(server_.waitForCaptured(3, std::chrono::milliseconds(5000)));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].commands, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MResendFail"}));
  // What is queued after the failure is dropped at the next send.
  EXPECT_TRUE(TKNetController::shared()->getClearSendQueue());
}

TEST_F(ControllerTest, AStalledRequestIsResentWithTheSameBody) {
  startServer(script({R"({"delay":2.5,"json":{}})", R"({"delay":2.5,"json":{}})"}),
              "<key>max_resend_count</key><integer>1</integer>"
              "<key>send_timeout</key><integer>1</integer>");
  send("LoginNew");
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); },
                                 std::chrono::milliseconds(15000)));
  ASSERT_TRUE(server_.waitForCaptured(2, std::chrono::milliseconds(5000)));
  auto requests = server_.captured();
  EXPECT_EQ(requests[0].body, requests[1].body);
  EXPECT_EQ(sink_->calls[0].code, -1);
  EXPECT_EQ(gamekit::confirmState().info, "server_error3");
  // For "LoginNew" the popup leads to a new login.
  notes_->seen.clear();
  gamekit::pressConfirmOk();
  EXPECT_EQ(notes_->seen, (std::vector<std::string>{"MReloginGame"}));
}

TEST_F(ControllerTest, BadRepliesFailTheCommand) {
  // Deeply nested and huge bodies, valid JSON apart from their size.
  const std::string deep = "{\"body\":\"{\\\"response\\\":" + std::string(100000, '[') +
                           std::string(100000, ']') + "}\"}";
  const std::string huge =
      "{\"body\":\"{\\\"response\\\":[{\\\"status\\\":1,"
      "\\\"data\\\":{\\\"a\\\":\\\"" +
      std::string(9 * 1024 * 1024, 'x') + "\\\"}}]}\"}";
  // A well-formed success under the byte cap, over the values cap.
  std::string many =
      "{\"body\":\"{\\\"response\\\":[{\\\"status\\\":1,"
      "\\\"data\\\":{\\\"a\\\":[";
  for (int i = 0; i < 100000; ++i) many += i ? ",1" : "1";
  many += "]}}]}\"}";
  struct Case {
    std::string entry;
    int code;
    const char* message;
    const char* note;
  } cases[] = {
      {R"({"status":503,"body":"busy"})", -1, "HTTP status 503", "MServiceUnavaible 503"},
      {R"({"status":500,"body":""})", -1, "HTTP status 500", "MServiceUnavaible 500"},
      {R"({"status":504,"body":""})", -1, "HTTP status 504", "MServiceUnavaible 504"},
      {R"({"status":505,"body":""})", -1, "HTTP status 505", nullptr},
      {R"({"status":499,"body":""})", -1, "HTTP status 499", nullptr},
      {R"({"status":200,"body":""})", -2, "Invalid Response data!", nullptr},
      {R"({"status":200,"body":"<html>oops</html>"})", -2, "Invalid Response data!", nullptr},
      {R"x({"status":200,"body":"{\"response\":[{\"status\":1,\"data\":{\"a\":"})x", -2,
       "Invalid Response data!", nullptr},
      {R"({"status":404,"body":"{}"})", -1, "HTTP status 404", nullptr},
      {deep, -2, "Invalid Response data!", nullptr},
      {many, -2, "Invalid Response data!", nullptr},
      // Not even downloaded: the HTTP cap is the reader's byte limit.
      {huge, -1, "response larger than the limit of 2097152 bytes", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.substr(0, 80));
    startServer(script({c.entry.c_str()}));
    send("A");
    ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); }));
    gamekit::pumpFrames(3);
    EXPECT_EQ(server_.captured().size(), 1u);  // never resent
    ASSERT_EQ(sink_->calls.size(), 1u);
    EXPECT_EQ(sink_->calls[0].code, c.code);
    EXPECT_EQ(sink_->calls[0].message, c.message);
    EXPECT_EQ(notes_->seen, c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    TearDown();
    server_.stop();
    SetUp();
  }
}

TEST_F(ControllerTest, BackgroundFlushSendsEverythingAtOnce) {
  startServer(
      script({R"({"delay":0.5,"json":{"response":[{"status":1,"data":{}}]}})", kOk, kOk, kOk}));
  TillKeep::TKGlobalData::shared()->maxBatchCommands = 2;
  for (const char* n : {"A", "B", "C", "D", "E", "F"}) send(n);
  EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 5u);
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MRunBackground");
  EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 0u);
  EXPECT_EQ(TKHttpClient::getInstance()->getRequestQueueSize(), 4);
  ASSERT_TRUE(waitSettled());
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[3].commands, (std::vector<std::string>{"F"}));
}

TEST_F(ControllerTest, ClearedQueueAnswersItsCommandsAndAnUnsignedCommandNeverLeaves) {
  startServer(script({R"({"json":{"response":[{"status":0,"errorCode":7}]}})", kOk}));
  send("A");
  send("B");  // queued
  ASSERT_TRUE(gamekit::pumpUntil([this] { return sink_->calls.size() >= 1; }));
  // A failed: the queue is dropped at the next send, B hears of it.
  EXPECT_TRUE(TKNetController::shared()->getClearSendQueue());
  ASSERT_TRUE(waitSettled());  // ... but the flush after the failure still sent B
  EXPECT_EQ(server_.captured().size(), 2u);

  TillKeep::TKSigningKey::setKeyFilePath(gamekit::makeTempDir() + "none.key");
  std::size_t before = sink_->calls.size();
  send("Unsigned");
  ASSERT_EQ(sink_->calls.size(), before + 1);
  EXPECT_EQ(sink_->calls.back().code, TillKeep::kNetErrorUnsigned);
  gamekit::pumpFrames(5);
  EXPECT_EQ(server_.captured().size(), 2u);
}

TEST_F(ControllerTest, DroppedQueueGivesEachCommandItsFailCallback) {
  startServer(script({R"({"delay":0.3,"json":{"response":[{"status":1,"data":{}}]}})"}));
  send("A");
  send("B");
  send("C");
  TKNetController::shared()->setClearSendQueue(true);
  send("D");  // clears B and C first, then queues D
  ASSERT_EQ(sink_->failures(), 2);
  EXPECT_EQ(sink_->calls[0].code, TillKeep::kNetErrorDropped);
  EXPECT_EQ(TKNetController::shared()->getSendQueueSize(), 1u);
}

TEST_F(ControllerTest, UploadSendsTheFileWithTheSignedCommand) {
  startServer(script({kOk}));
  std::string dir = gamekit::makeTempDir();
  std::ofstream(dir + "0_1.jpg", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "img";
  TKNetCommand* missing = TKNetCommand::create();
  missing->setCommand("user/UploadPhoto");
  TKNetController::shared()->upload(dir + "nope.jpg", missing);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("user/UploadPhoto");
  sink_->attach(command);
  TKNetController::shared()->upload(dir + "0_1.jpg", command);
  ASSERT_TRUE(gamekit::pumpUntil([this] { return !sink_->calls.empty(); }));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/upload");
  EXPECT_EQ(requests[0].parts, (std::vector<std::string>{"file", "data"}));
  EXPECT_TRUE(requests[0].verified);
  EXPECT_EQ(sink_->successes(), 1);
}

TEST_F(ControllerTest, NoUploadWithoutAnUploadAddress) {
  startServer("", "");
  // A settings list without "upload_url".
  std::string resources = gamekit::makeTempDir();
  std::ofstream(resources + "settings.plist")
      << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>gateway</key><string>"
      << server_.url("/gateway") << "</string></dict></plist>";
  TKStaticData::purgeShared();
  engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  std::string file = gamekit::makeTempDir() + "p.jpg";
  std::ofstream(file) << "x";
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("user/UploadPhoto");
  TKNetController::shared()->upload(file, command);
  EXPECT_EQ(TKHttpClient::getInstance()->getRequestQueueSize(), 0);
  EXPECT_EQ(command->getSendCount(), 0);
}

}  // namespace

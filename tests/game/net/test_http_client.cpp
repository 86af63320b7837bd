// The game HTTP client against the local game server on 127.0.0.1: order and
// frames of completions, failures with their codes, connection reuse,
// uploads and the other methods.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetTestEnv.h"
#include "Util/Net/TKHttpClient.h"
#include "network/HttpClient.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "testkit/FramePump.h"
#include "testkit/LoopbackHttpServer.h"

using TillKeep::TKHttpClient;
using TillKeep::TKHttpRequest;
using TillKeep::TKHttpResponse;

namespace {

// Frame counter that waitFor advances on each pumped frame; Receiver stamps each completion with
// it, so tests can tell whether two completions came in the same frame.
int g_frame = 0;

// Records every completion in arrival order, along with the client's outstanding count taken while
// the callback runs.
class Receiver : public engine2d::CCObject {
 public:
  struct Got {
    std::string tag;
    int frame;
    bool succeed;
    int code;
    int curl;
    std::string error;
    std::string body;
    int outstandingInside;
  };
  std::vector<Got> got;
  void onDone(TKHttpClient* client, TKHttpResponse* response) {
    std::vector<char>* data = response->getResponseData();
    got.push_back(Got{response->getRequest()->getTag(), g_frame, response->isSucceed(),
                      response->getResponseCode(), response->getCurlCode(),
                      response->getErrorBuffer(), std::string(data->begin(), data->end()),
                      client->getRequestQueueSize()});
  }
};

// Starts a local game server for each test; derived fixtures set options_ before calling this
// SetUp, because start() reads them.
class HttpClientTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    nettest::NetTest::SetUp();
    receiver_ = new Receiver();
    ASSERT_TRUE(server_.start(options_));
  }
  void TearDown() override {
    // Destroying the client singleton means that settings changed by a test, such as the read
    // timeout, persistence or the TLS switches, come from a fresh instance in the next test.
    TKHttpClient::destroyInstance();
    receiver_->release();
    nettest::NetTest::TearDown();
  }
  // The type is passed as a number and cast; the tests use 0 for GET, 1 for POST, 2 for PUT and 3
  // for DELETE, as the method test confirms on the server side.
  void send(int type, const std::string& url, const std::string& tag, const std::string& body = "",
            const std::string& upload = "") {
    TKHttpRequest* request = new TKHttpRequest();
    request->setRequestType(static_cast<engine2d::extension::CCHttpRequest::HttpRequestType>(type));
    request->setUrl(url.c_str());
    request->setTag(tag.c_str());
    request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    request->setResponseCallback(receiver_, tkhttpresponse_selector(Receiver::onDone));
    if (!upload.empty()) {
      request->setUploadFile(upload);
      // In libcurl an "Expect:" header with no value stops the default Expect: 100-continue, and
      // the upload test checks that header is absent.
      request->setHeaders({"Expect:"});
    }
    TKHttpClient::getInstance()->send(request);
    // The reference from new is dropped once the request has been handed to the client.
    request->release();
  }
  // Pumps frames, counting each one, until n completions are recorded; false means pumpUntil gave
  // up first.
  bool waitFor(std::size_t n) {
    return gamekit::pumpUntil([&] {
      ++g_frame;
      return receiver_->got.size() >= n;
    });
  }

  gamekit::FarmServer::Options options_;
  gamekit::FarmServer server_;
  Receiver* receiver_ = nullptr;
};

TEST_F(HttpClientTest, BackToBackRequestsCompleteInOrderInSeparateFrames) {
  TKHttpClient* client = TKHttpClient::getInstance();
  send(1, server_.url("/stats/hovelink/a"), "first", "one");
  // The queue size counts requests that were sent and have not yet completed.
  EXPECT_EQ(client->getRequestQueueSize(), 1);
  send(1, server_.url("/stats/hovelink/b"), "second", "two");
  EXPECT_EQ(client->getRequestQueueSize(), 2);
  ASSERT_TRUE(waitFor(2));
  ASSERT_EQ(receiver_->got.size(), 2u);
  EXPECT_EQ(receiver_->got[0].tag, "first");
  EXPECT_EQ(receiver_->got[1].tag, "second");
  // The two completions arrive in different frames, the first one earlier.
  EXPECT_LT(receiver_->got[0].frame, receiver_->got[1].frame);
  // Inside the first callback the count is already 1, not 2: a request stops counting before its
  // callback runs.
  EXPECT_EQ(receiver_->got[0].outstandingInside, 1);
  EXPECT_EQ(receiver_->got[1].outstandingInside, 0);
  EXPECT_TRUE(receiver_->got[0].succeed);
  EXPECT_EQ(receiver_->got[0].code, 200);
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/stats/hovelink/a");
  EXPECT_EQ(requests[0].body, "one");
  EXPECT_EQ(client->getRequestQueueSize(), 0);
}

TEST_F(HttpClientTest, FailuresCarryStatusCurlCodeAndText) {
  testkit::ClosedPort closed;
  send(0, server_.url("/no/such/page"), "404");
  send(1, "http://127.0.0.1:" + std::to_string(closed.port()) + "/gateway", "refused");
  ASSERT_TRUE(waitFor(2));
  const Receiver::Got& notFound = receiver_->got[0];
  EXPECT_FALSE(notFound.succeed);
  EXPECT_EQ(notFound.code, 404);
  // The server did answer, so the transfer itself succeeded with curl code 0 and only the status
  // marks the failure.
  EXPECT_EQ(notFound.curl, 0);
  EXPECT_EQ(notFound.error, "HTTP status 404");  // never an older transfer's text
  const Receiver::Got& refused = receiver_->got[1];
  EXPECT_FALSE(refused.succeed);
  // Nothing answered on the closed port, so there is no status (-1) and libcurl reports code 7,
  // could not connect.
  EXPECT_EQ(refused.code, -1);
  EXPECT_EQ(refused.curl, 7);
  EXPECT_FALSE(refused.error.empty());
}

class StallingHttpClientTest : public HttpClientTest {
 protected:
  void SetUp() override {
    // The server holds its reply for 3 seconds, longer than the 1-second read timeout the test
    // sets.
    options_.script = R"([{"delay": 3, "status": 200, "body": "late"}])";
    HttpClientTest::SetUp();
  }
};

TEST_F(StallingHttpClientTest, StallPastTheTimeOutIsCurlCode28) {
  TKHttpClient::getInstance()->setTimeoutForRead(1);
  send(1, server_.url("/stats/hovelink/slow"), "slow");
  ASSERT_TRUE(waitFor(1));
  EXPECT_FALSE(receiver_->got[0].succeed);
  EXPECT_EQ(receiver_->got[0].curl, 28);
}

TEST_F(HttpClientTest, PersistentConnectionIsReusedAndFreshOnesAreNot) {
  TKHttpClient* client = TKHttpClient::getInstance();
  for (int i = 0; i < 3; ++i) send(1, server_.url("/stats/hovelink/p"), "p" + std::to_string(i), "x");
  ASSERT_TRUE(waitFor(3));
  // With persistence on, three requests share one handle.
  EXPECT_EQ(client->getHandlesCreated(), 1);
  client->setUsePersistConnection(false);
  for (int i = 0; i < 3; ++i) send(1, server_.url("/stats/hovelink/f"), "f" + std::to_string(i), "x");
  ASSERT_TRUE(waitFor(6));
  // With persistence off, each request makes its own handle: 1 + 3 = 4.
  EXPECT_EQ(client->getHandlesCreated(), 4);
  std::set<int> persistent, fresh;
  for (const auto& r : server_.captured()) {
    (r.target == "/stats/hovelink/p" ? persistent : fresh).insert(r.conn);
  }
  // On the server side, the persistent requests came over one connection and the fresh ones over
  // three.
  EXPECT_EQ(persistent.size(), 1u);
  EXPECT_EQ(fresh.size(), 3u);
}

TEST_F(HttpClientTest, UploadIsAFormWithFileAndDataAndNoExpectContinue) {
  std::string file = gamekit::makeTempDir() + "photo.jpg";
  std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "pixels";
  send(1, server_.url("/upload"), "up", "{\"not\":\"an envelope\"}", file);
  ASSERT_TRUE(waitFor(1));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 1u);
  // The form carries the file part first, then the request data as a part named data.
  EXPECT_EQ(requests[0].parts, (std::vector<std::string>{"file", "data"}));
  EXPECT_FALSE(requests[0].hasHeader("Expect"));
  EXPECT_NE(requests[0].header("Content-Type").find("multipart/form-data"), std::string::npos);
  EXPECT_EQ(receiver_->got[0].code, 403);  // the data part is no signed envelope
}

TEST_F(HttpClientTest, GetPutAndDeleteUseTheirMethods) {
  send(0, server_.url("/health"), "get");
  send(2, server_.url("/put"), "put", "payload");
  send(3, server_.url("/delete"), "delete");
  ASSERT_TRUE(waitFor(3));
  auto requests = server_.captured();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(receiver_->got[0].body, "ok");
  EXPECT_EQ(requests[1].method, "PUT");
  EXPECT_EQ(requests[1].body, "payload");
  EXPECT_EQ(requests[2].method, "DELETE");
  for (const auto& g : receiver_->got) EXPECT_TRUE(g.succeed) << g.tag;
}

// CCDirector::end() purges the director with its scheduler, which drops the
// per-frame step: the next send moves it to the new director, and what was
// outstanding at the end arrives through it too.
TEST_F(HttpClientTest, DeliveryMovesToTheNextDirectorAfterEnd) {
  testkit::FramePump pump;
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->startAnimation();
  send(0, server_.url("/health"), "early");
  // Waits until the server has the request, so it is in flight when the director ends.
  ASSERT_TRUE(server_.waitForCaptured(1, std::chrono::milliseconds(10000)));
  engine2d::CCScheduler* oldScheduler = director->getScheduler();
  director->end();
  pump.step();  // purges the director: the step is gone
  engine2d::CCDirector::sharedDirector()->startAnimation();
  engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
  ASSERT_NE(scheduler, oldScheduler);
  // The early request still counts as outstanding after end().
  EXPECT_EQ(TKHttpClient::getInstance()->getRequestQueueSize(), 1);
  send(0, server_.url("/health"), "late");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Frames are pumped by hand for up to 20 seconds until both completions arrive.
  while (receiver_->got.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    pump.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(receiver_->got.size(), 2u);
  EXPECT_EQ(receiver_->got[0].tag, "early");
  EXPECT_EQ(receiver_->got[1].tag, "late");
  // With nothing outstanding, the client's step is left paused on the new scheduler.
  EXPECT_TRUE(scheduler->isTargetPaused(TKHttpClient::getInstance()));
}

class TlsHttpClientTest : public HttpClientTest {
 protected:
  void SetUp() override {
    options_.tls = true;
    HttpClientTest::SetUp();
  }
};

TEST_F(TlsHttpClientTest, PeersAreVerifiedUnlessATestSwitchesItOff) {
  // A self-signed certificate is refused: peer verification is on.
  send(1, server_.url("/stats/hovelink/tls"), "verified", "x");
  ASSERT_TRUE(waitFor(1));
  EXPECT_FALSE(receiver_->got[0].succeed);
  EXPECT_EQ(receiver_->got[0].code, -1);
  EXPECT_EQ(receiver_->got[0].curl, 60);  // peer certificate cannot be authenticated
  // The handshake fails before any request reaches the server.
  EXPECT_TRUE(server_.captured().empty());
  // The switch for tests accepts the loopback certificate.
  TKHttpClient::getInstance()->setSslVerificationForTesting(false);
  send(1, server_.url("/stats/hovelink/tls"), "unverified", "x");
  ASSERT_TRUE(waitFor(2));
  EXPECT_TRUE(receiver_->got[1].succeed);
  EXPECT_EQ(receiver_->got[1].code, 200);
}

// Certificates signed by a test CA the clients are told to trust: the
// right name passes, another name fails on the host-name check alone.
class TlsNameTest : public nettest::NetTest {
 protected:
  void TearDown() override {
    TKHttpClient::destroyInstance();
    engine2d::extension::CCHttpClient::destroyInstance();
    CC_SAFE_RELEASE_NULL(receiver_);
    CC_SAFE_RELEASE_NULL(engineReceiver_);
    nettest::NetTest::TearDown();
  }
  // Sends one GET through each client; (game succeeded, engine succeeded),
  // with the game client's curl code in `gameCurl`.
  std::pair<bool, bool> fetchBoth(gamekit::FarmServer& server, int* gameCurl) {
    // Makes new receivers on each call; TearDown releases and nulls them, and the test calls
    // TearDown between cases.
    receiver_ = new Receiver();
    engineReceiver_ = new EngineReceiver();
    TKHttpClient* game = TKHttpClient::getInstance();
    // Both clients are told to trust the CA that signed this server's certificate, so only the
    // name can make them fail.
    game->setCaFileForTesting(server.caFile());
    TKHttpRequest* request = new TKHttpRequest();
    request->setRequestType(engine2d::extension::CCHttpRequest::kHttpGet);
    request->setUrl(server.url("/health").c_str());
    request->setResponseCallback(receiver_, tkhttpresponse_selector(Receiver::onDone));
    game->send(request);
    request->release();
    auto* engine = engine2d::extension::CCHttpClient::getInstance();
    engine->setCaFileForTesting(server.caFile());
    auto* plain = new engine2d::extension::CCHttpRequest();
    plain->setRequestType(engine2d::extension::CCHttpRequest::kHttpGet);
    plain->setUrl(server.url("/health").c_str());
    plain->setResponseCallback(engineReceiver_,
                               httpresponse_selector(EngineReceiver::onDone));
    engine->send(plain);
    plain->release();
    EXPECT_TRUE(gamekit::pumpUntil(
        [&] { return !receiver_->got.empty() && engineReceiver_->done; }));
    // If pumping gave up before the game client answered, both sides count as failed and gameCurl
    // is left unchanged.
    if (receiver_->got.empty()) return {false, false};
    *gameCurl = receiver_->got[0].curl;
    return {receiver_->got[0].succeed, engineReceiver_->succeed};
  }
  // Records the engine client's answer; done tells the pump loop that this side has finished.
  struct EngineReceiver : engine2d::CCObject {
    bool done = false;
    bool succeed = false;
    int curl = 0;
    void onDone(engine2d::extension::CCHttpClient*, engine2d::extension::CCHttpResponse* r) {
      done = true;
      succeed = r->isSucceed();
      curl = r->getTransferResultCode();
    }
  };
  Receiver* receiver_ = nullptr;
  EngineReceiver* engineReceiver_ = nullptr;
};

TEST_F(TlsNameTest, TheTrustedCaPassesOnlyForTheNameAskedFor) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"IP:127.0.0.1", true}, {"DNS:other.example", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gamekit::FarmServer server;
    gamekit::FarmServer::Options options;
    options.tls = true;
    options.tlsName = c.name;
    // Making the certificates needs openssl; when the server cannot start, the rest of the test is
    // skipped.
    if (!server.start(options)) GTEST_SKIP() << "openssl cannot make the test certificates";
    int curl = -1;
    auto ok = fetchBoth(server, &curl);
    EXPECT_EQ(ok.first, c.ok);
    // Both clients must agree: they pass for the name asked for and fail for any other.
    EXPECT_EQ(ok.second, c.ok);
    if (!c.ok) {
      EXPECT_EQ(curl, 60);  // the peer's certificate does not name this host
      EXPECT_EQ(engineReceiver_->curl, 60);
    }
    // Releases this case's clients and receivers and starts fresh ones, so the next case's CA
    // setting and results stay separate; the nulled pointers leave nothing for the framework's own
    // TearDown to release a second time.
    TearDown();
    SetUp();
  }
}

}  // namespace

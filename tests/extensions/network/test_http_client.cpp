// The HTTP client against a real server on 127.0.0.1: methods, headers,
// status handling, redirects, decoding, limits, failures, delivery one per
// frame in send order, ownership of targets, and shut-down with work pending.

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "network/HttpClient.h"
#include "testkit/FramePump.h"
#include "testkit/LoopbackHttpServer.h"

using namespace engine2d;
using namespace engine2d::extension;
using testkit::ClosedPort;
using testkit::LoopbackHttpServer;
using testkit::LoopbackReply;
using testkit::LoopbackRequest;

namespace {

// libcurl result codes the tests expect.
constexpr int kCurlOk = 0;
// These values follow libcurl's CURLcode numbering and are compared with the response's transfer
// result code; a 404 or 500 reply still carries kCurlOk, because that code reports the transfer
// and not the HTTP status.
constexpr int kCurlUnsupportedProtocol = 1;
constexpr int kCurlCouldntConnect = 7;
constexpr int kCurlWriteError = 23;
constexpr int kCurlTimedOut = 28;
constexpr int kCurlBadFunctionArgument = 43;
constexpr int kCurlTooManyRedirects = 47;
constexpr int kCurlPeerFailedVerification = 60;

// What one callback saw, copied out of the response.
struct Delivery {
  // Copied out during the callback because the request may be gone once the callback returns; left
  // empty when the response has no request.
  std::string tag;
  bool succeed = false;
  int code = 0;
  std::string body;
  std::string header;
  std::string error;
  int transferResult = 0;
  // The value of g_frame when the callback ran, so tests can check that deliveries land on
  // consecutive frames.
  int frame = 0;
  // True when the response still points at a request with a retain count above zero during the
  // callback, which shows the client kept the request alive until delivery.
  bool requestAlive = false;
};

// Lets stepFrame reach the fixture's pump without a fixture pointer; SetUp sets it and TearDown
// clears it before the pump is destroyed.
testkit::FramePump* g_pump = nullptr;
// Never reset between tests, so tests only compare frames with each other or with a value read
// before sending.
int g_frame = 0;

// One frame of the director's main loop (timers, then the pool drain), with
// the engine clock moved on by 1/60 s.
void stepFrame() {
  // Incremented before stepping, so a callback that runs inside this frame records the new number.
  ++g_frame;
  g_pump->step();
}

// A CCObject so it can be a callback target that the client retains; lifetime tests create it with
// new and drop their own reference, while the fixture's member is never released by a test.
class Receiver : public CCObject {
 public:
  // The flag pointer is optional; when given, the destructor sets it, so a test can see the moment
  // the last reference goes.
  explicit Receiver(bool* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Receiver() override {
    if (destroyed_) *destroyed_ = true;
  }

  // Records the Delivery before running `then`, so a `then` that sends another request or destroys
  // the client already finds this callback's entry in deliveries.
  void onResponse(CCHttpClient* client, CCHttpResponse* response) {
    EXPECT_EQ(client, CCHttpClient::getInstance());
    Delivery d;
    CCHttpRequest* request = response->getHttpRequest();
    // A response without a request gives an empty tag and requestAlive false instead of a null
    // dereference.
    d.tag = request ? request->getTag() : "";
    d.requestAlive = request && request->retainCount() > 0;
    d.succeed = response->isSucceed();
    d.code = response->getResponseCode();
    // Copied by iterators, so embedded NUL bytes and an empty body both survive.
    d.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    d.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
    d.error = response->getErrorBuffer();
    d.transferResult = response->getTransferResultCode();
    d.frame = g_frame;
    deliveries.push_back(d);
    // Runs after recording; tests use it to chain requests, to capture values while the target is
    // alive, or to destroy the client from inside a delivery.
    if (then) then(client, response);
  }

  std::vector<Delivery> deliveries;
  std::function<void(CCHttpClient*, CCHttpResponse*)> then;

 private:
  bool* destroyed_;
};

// The selector binding used for every target, so all callbacks go through Receiver::onResponse.
#define ON_RESPONSE httpresponse_selector(Receiver::onResponse)

// Returns a request holding one reference that the caller must release. A negative type leaves the
// type unset; any other value is cast unchecked, so out-of-range types such as 4 or 7 reach the
// client. A null target sets no callback.
CCHttpRequest* makeRequest(int type, const std::string& url, Receiver* target,
                           const std::string& tag = "",
                           const std::vector<std::string>& headers = {},
                           const std::string& body = "") {
  CCHttpRequest* request = new CCHttpRequest();
  if (type >= 0) request->setRequestType(static_cast<CCHttpRequest::HttpRequestType>(type));
  request->setUrl(url.c_str());
  request->setTag(tag.c_str());
  request->setHeaders(headers);
  // Size passed explicitly so a body with a NUL inside, such as the 7-byte "bin\0ary", is sent
  // whole; an empty body passes size 0.
  request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
  if (target) request->setResponseCallback(target, ON_RESPONSE);
  return request;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // The pump exists and g_pump is set before the director starts, so any frame stepped later has
  // somewhere to run; a server that fails to start ends the test here.
  void SetUp() override {
    pump = std::make_unique<testkit::FramePump>();
    g_pump = pump.get();
    CCDirector::sharedDirector()->startAnimation();
    ASSERT_TRUE(server.start());
    client = CCHttpClient::getInstance();
    client->setTimeoutForConnect(5);
    client->setTimeoutForRead(20);
  }
  // The client goes first so the responses, requests and targets it still holds are released; the
  // pool is drained after that and the server stopped last.
  void TearDown() override {
    CCHttpClient::destroyInstance();
    CCPoolManager::sharedPoolManager()->pop();
    server.stop();
    g_pump = nullptr;
    pump.reset();
  }

  // Sends a request (the test's reference is dropped right after, as a
  // game does).
  void send(int type, const std::string& url, const std::string& tag = "",
            const std::vector<std::string>& headers = {}, const std::string& body = "") {
    // After release the client's own reference is the only one, so any delivery proves the client
    // retained the request.
    CCHttpRequest* request = makeRequest(type, url, &receiver, tag, headers, body);
    client->send(request);
    request->release();
  }

  // Steps frames until `count` callbacks arrived (or a generous bound).
  bool runUntilDelivered(std::size_t count, Receiver* who = nullptr) {
    Receiver* r = who ? who : &receiver;
    // The 30 s bound turns a lost callback into a failed test instead of a hang; the 1 ms sleep
    // gives the worker and server threads time between frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (r->deliveries.size() < count && std::chrono::steady_clock::now() < deadline) {
      stepFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return r->deliveries.size() >= count;
  }

  // Sends one request and waits for its callback.
  Delivery roundTrip(int type, const std::string& url, const std::vector<std::string>& headers = {},
                     const std::string& body = "") {
    // Counting from the current size lets roundTrip be called repeatedly in one test; when no
    // callback arrives, the EXPECT fails and a default Delivery (succeed false, code 0) is
    // returned.
    const std::size_t before = receiver.deliveries.size();
    send(type, url, "", headers, body);
    EXPECT_TRUE(runUntilDelivered(before + 1));
    return receiver.deliveries.size() > before ? receiver.deliveries.back() : Delivery();
  }

  std::unique_ptr<testkit::FramePump> pump;
  LoopbackHttpServer server;
  CCHttpClient* client = nullptr;
  Receiver receiver;
};

// ---------------------------------------------------------------------------
// Methods, bodies and headers

TEST_F(HttpClientTest, EachMethodReachesTheServerWithItsBody) {
  struct Case {
    int type;
    const char* method;
    std::string body;
  };
  // Covers a body with a NUL at index 3 of 7 bytes and empty bodies for both POST and PUT, the
  // cases where a length derived from the text would differ.
  const Case cases[] = {
      {CCHttpRequest::kHttpGet, "GET", ""},
      {CCHttpRequest::kHttpPost, "POST", "name=farm&level=7"},
      {CCHttpRequest::kHttpPost, "POST", ""},
      {CCHttpRequest::kHttpPut, "PUT", std::string("bin\0ary", 7)},
      {CCHttpRequest::kHttpPut, "PUT", ""},
      {CCHttpRequest::kHttpDelete, "DELETE", ""},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.method) + " with " + std::to_string(tc.body.size()) + " bytes");
    // Cleared per case so requestCount and lastRequest describe only this case's transfer.
    server.clearRequests();
    Delivery d = roundTrip(tc.type, server.url("/echo?x=1"), {}, tc.body);
    EXPECT_TRUE(d.succeed);
    EXPECT_EQ(d.code, 200);
    // The /echo reply names the method it received on a "method: X" line, so this checks what the
    // server actually saw, in the body the client delivered.
    EXPECT_NE(d.body.find(std::string("method: ") + tc.method + "\n"), std::string::npos);
    ASSERT_EQ(server.requestCount(), 1u);
    LoopbackRequest seen = server.lastRequest();
    EXPECT_EQ(seen.method, tc.method);
    EXPECT_EQ(seen.target, "/echo?x=1");
    EXPECT_EQ(seen.body, tc.body);
    // Only POST and PUT are held to a Content-Length header; GET and DELETE bodies are empty here.
    if (tc.type == CCHttpRequest::kHttpPost || tc.type == CCHttpRequest::kHttpPut) {
      // An empty body is still sent, with its length 0.
      EXPECT_EQ(seen.header("Content-Length"), std::to_string(tc.body.size()));
    }
  }
}

// Headers are passed as ready-made "Name: value" lines and must reach the server split into name
// and value.
TEST_F(HttpClientTest, CustomHeadersAreSentAndResponseHeadersReceived) {
  Delivery d = roundTrip(CCHttpRequest::kHttpGet, server.url("/ok"),
                         {"X-Session: abc123", "Accept-Language: fr-FR"});
  EXPECT_TRUE(d.succeed);
  EXPECT_EQ(d.body, LoopbackHttpServer::kOkBody);
  // The header buffer holds the raw status line and header lines, each ending in CRLF.
  EXPECT_NE(d.header.find("HTTP/1.1 200 OK\r\n"), std::string::npos);
  EXPECT_NE(d.header.find(std::string(LoopbackHttpServer::kOkHeaderName) + ": " +
                          LoopbackHttpServer::kOkHeaderValue + "\r\n"),
            std::string::npos);
  LoopbackRequest seen = server.lastRequest();
  EXPECT_EQ(seen.header("X-Session"), "abc123");
  EXPECT_EQ(seen.header("Accept-Language"), "fr-FR");
}

// The request is changed right after send, possibly before the worker reads it; the server must
// still see the URL and body as they were when send was called.
TEST_F(HttpClientTest, ChangingTheRequestAfterSendDoesNotChangeTheTransfer) {
  CCHttpRequest* request =
      makeRequest(CCHttpRequest::kHttpPost, server.url("/echo"), &receiver, "t", {}, "first");
  client->send(request);
  request->setUrl(server.url("/created").c_str());
  request->setRequestData("second!", 7);
  request->release();
  ASSERT_TRUE(runUntilDelivered(1));
  EXPECT_EQ(server.lastRequest().path, "/echo");
  EXPECT_EQ(server.lastRequest().body, "first");
}

// ---------------------------------------------------------------------------
// Status codes

TEST_F(HttpClientTest, AnyTwoHundredStatusSucceedsOthersFail) {
  server.handle("*", "/accepted", [](const LoopbackRequest&, LoopbackReply& r) {
    r.status = 202;
    r.body = "queued";
  });
  server.handle("*", "/boom", [](const LoopbackRequest&, LoopbackReply& r) {
    r.status = 500;
    r.body = "server trouble";
  });
  struct Case {
    int type;
    const char* path;
    bool succeed;
    int code;
    const char* body;
  };
  // Only 2xx statuses count as success; the 204 case has an empty body, and failing statuses still
  // deliver their body text.
  const Case cases[] = {
      {CCHttpRequest::kHttpGet, "/ok", true, 200, LoopbackHttpServer::kOkBody},
      {CCHttpRequest::kHttpPost, "/created", true, 201, "created"},
      {CCHttpRequest::kHttpPut, "/accepted", true, 202, "queued"},
      {CCHttpRequest::kHttpDelete, "/nocontent", true, 204, ""},
      {CCHttpRequest::kHttpGet, "/missing", false, 404, "not found"},
      {CCHttpRequest::kHttpPost, "/boom", false, 500, "server trouble"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.path);
    Delivery d = roundTrip(tc.type, server.url(tc.path));
    EXPECT_EQ(d.succeed, tc.succeed);
    EXPECT_EQ(d.code, tc.code);
    EXPECT_EQ(d.body, tc.body);
    // The transfer itself worked: no error text, result 0.
    EXPECT_EQ(d.error, "");
    // The transfer itself worked in every case, so the error text stays empty whatever the status.
    EXPECT_EQ(d.transferResult, kCurlOk);
  }
}

// ---------------------------------------------------------------------------
// Decoding and redirects

TEST_F(HttpClientTest, GzipAnswerToPostArrivesDecoded) {
  // A POST answered with gzip must arrive decoded, while the raw header buffer still shows
  // Content-Encoding, and the request must have offered gzip in Accept-Encoding.
  Delivery d = roundTrip(CCHttpRequest::kHttpPost, server.url("/gzip"), {}, "q=1");
  EXPECT_TRUE(d.succeed);
  EXPECT_EQ(d.body, LoopbackHttpServer::kGzipPlainBody);
  EXPECT_NE(d.header.find("Content-Encoding: gzip"), std::string::npos);
  EXPECT_NE(server.lastRequest().header("Accept-Encoding").find("gzip"), std::string::npos);
}

TEST_F(HttpClientTest, GetAndDeleteFollowRedirects) {
  // GET and DELETE only; the server must see two requests, the original and the redirect target.
  for (int type : {CCHttpRequest::kHttpGet, CCHttpRequest::kHttpDelete}) {
    SCOPED_TRACE(type);
    server.clearRequests();
    Delivery d = roundTrip(type, server.url("/redirect"));
    EXPECT_TRUE(d.succeed);
    EXPECT_EQ(d.code, 200);
    EXPECT_EQ(d.body, LoopbackHttpServer::kOkBody);
    std::vector<LoopbackRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/redirect");
    EXPECT_EQ(seen[1].path, "/ok");
  }
}

TEST_F(HttpClientTest, RedirectsAreLimitedInNumberAndProtocol) {
  // /loop redirects to itself forever, so only the client's redirect limit can end it.
  server.handle("*", "/loop", [](const LoopbackRequest&, LoopbackReply& r) {
    r.status = 302;
    r.setHeader("Location", "/loop");
  });
  Delivery loop = roundTrip(CCHttpRequest::kHttpGet, server.url("/loop"));
  EXPECT_FALSE(loop.succeed);
  EXPECT_EQ(loop.transferResult, kCurlTooManyRedirects);
  EXPECT_FALSE(loop.error.empty());
  // Six requests means five redirects were followed and the next one ended the transfer with
  // kCurlTooManyRedirects.
  EXPECT_EQ(server.requestCount(), 6u);  // the first request and 5 redirects

  struct Case {
    const char* what;
    std::string url;
  };
  // Both a file or ftp target reached through a redirect and a file URL given directly must be
  // refused as unsupported, so the protocol rule covers the first URL as well as every redirect.
  const Case cases[] = {
      {"redirect to a local file", server.url("/redirect?to=file:///etc/hostname")},
      {"redirect to ftp", server.url("/redirect?to=ftp://127.0.0.1/x")},
      {"a local file asked directly", "file:///etc/hostname"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    Delivery d = roundTrip(CCHttpRequest::kHttpGet, tc.url);
    EXPECT_FALSE(d.succeed);
    EXPECT_EQ(d.transferResult, kCurlUnsupportedProtocol);
    EXPECT_FALSE(d.error.empty());
    EXPECT_EQ(d.body.find("moved"), std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// Failures and limits

TEST_F(HttpClientTest, ClosedPortFailsWithErrorText) {
  // ClosedPort gives a port with nothing listening; port 0 would mean none could be found.
  ClosedPort closed;
  ASSERT_NE(closed.port(), 0);
  Delivery d = roundTrip(CCHttpRequest::kHttpGet, closed.url("/ok"));
  EXPECT_FALSE(d.succeed);
  // -1 marks a failure below HTTP, so a caller can tell it apart from any status the server could
  // send.
  EXPECT_EQ(d.code, -1);
  EXPECT_EQ(d.transferResult, kCurlCouldntConnect);
  EXPECT_FALSE(d.error.empty());
  EXPECT_TRUE(d.body.empty());
}

TEST_F(HttpClientTest, RequestWithoutValidTypeFailsWithoutTraffic) {
  // -1 leaves the type unset, and 4, 7 and -3 are out-of-range values; each must fail with
  // kCurlBadFunctionArgument, and the count checked after the loop shows none reached the server.
  for (int type : {-1 /* never set */, 4, 7, -3}) {
    SCOPED_TRACE(type);
    Delivery d = roundTrip(type, server.url("/ok"));
    EXPECT_FALSE(d.succeed);
    EXPECT_EQ(d.code, -1);
    EXPECT_FALSE(d.error.empty());
    EXPECT_EQ(d.transferResult, kCurlBadFunctionArgument);
    EXPECT_TRUE(d.body.empty());
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, BodyBeyondTheLimitFails) {
  // The limit is inclusive: 1024 bytes pass and 1025 fail.
  client->setMaxResponseSize(1024);
  server.handle("*", "/bytes", [](const LoopbackRequest& req, LoopbackReply& r) {
    // Replies with n bytes of 'z', taken from the query, or none when n is absent.
    r.body.assign(static_cast<std::size_t>(std::stoul(req.queryParam("n", "0"))), 'z');
  });
  server.handle("*", "/bomb", [](const LoopbackRequest&, LoopbackReply& r) {
    r.setHeader("Content-Encoding", "gzip");
    // 64 KiB of zeros compresses to little on the wire, so only a check on decoded bytes can catch
    // it.
    r.body = LoopbackHttpServer::gzipCompress(std::string(64 * 1024, '\0'));
  });
  struct Case {
    int type;
    std::string path;
    bool succeed;
  };
  const Case cases[] = {
      {CCHttpRequest::kHttpGet, "/bytes?n=1024", true},
      {CCHttpRequest::kHttpGet, "/bytes?n=1025", false},
      {CCHttpRequest::kHttpGet, "/bytes?n=200000", false},
      // Small on the wire, large once decoded: the limit counts decoded bytes.
      {CCHttpRequest::kHttpPost, "/bomb", false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.path);
    Delivery d = roundTrip(tc.type, server.url(tc.path));
    EXPECT_EQ(d.succeed, tc.succeed);
    if (tc.succeed) {
      EXPECT_EQ(d.body.size(), 1024u);
      EXPECT_EQ(d.code, 200);
    } else {
      EXPECT_EQ(d.code, -1);
      EXPECT_EQ(d.transferResult, kCurlWriteError);
      // The error text must name the limit; at most 1024 bytes of a partial body may still be
      // handed over.
      EXPECT_NE(d.error.find("limit of 1024 bytes"), std::string::npos) << d.error;
      EXPECT_LE(d.body.size(), 1024u);
    }
  }
}

TEST_F(HttpClientTest, ReadTimeoutEndsASlowTransfer) {
  // The server holds the reply for 4000 ms, well past the read timeout of 1, so the transfer must
  // end with kCurlTimedOut.
  client->setTimeoutForRead(1);
  Delivery d = roundTrip(CCHttpRequest::kHttpGet, server.url("/slow?ms=4000"));
  EXPECT_FALSE(d.succeed);
  EXPECT_EQ(d.code, -1);
  EXPECT_EQ(d.transferResult, kCurlTimedOut);
  EXPECT_FALSE(d.error.empty());
}

TEST_F(HttpClientTest, TlsPeersAreVerifiedUnlessTurnedOff) {
  // Skipped, not failed, when the TLS server cannot start; verification is on by default and its
  // failure is reported as kCurlPeerFailedVerification.
  testkit::LoopbackTlsServer tls;
  if (!tls.start()) GTEST_SKIP() << "the openssl tool is not available";
  EXPECT_TRUE(client->isSslVerification());
  Delivery verified = roundTrip(CCHttpRequest::kHttpGet, tls.url("/"));
  EXPECT_FALSE(verified.succeed);
  EXPECT_EQ(verified.transferResult, kCurlPeerFailedVerification);
  EXPECT_FALSE(verified.error.empty());

  // The setting stays on the singleton for the rest of this test and goes away with it in
  // TearDown.
  client->setSslVerification(false);
  Delivery unverified = roundTrip(CCHttpRequest::kHttpGet, tls.url("/"));
  EXPECT_TRUE(unverified.succeed) << unverified.error;
  EXPECT_EQ(unverified.code, 200);
}

// ---------------------------------------------------------------------------
// Delivery

TEST_F(HttpClientTest, OneCallbackPerFrameInSendOrder) {
  // Read before sending, so the first delivery can be shown to come on a later frame and never
  // inside send.
  const int sendFrame = g_frame;
  send(CCHttpRequest::kHttpGet, server.url("/ok"), "first");
  send(CCHttpRequest::kHttpPost, server.url("/created"), "second");
  send(CCHttpRequest::kHttpGet, server.url("/slow?ms=50"), "third");
  // Counts requests still queued, in transfer, or finished but not yet delivered.
  EXPECT_EQ(client->getOutstandingRequestCount(), 3);
  // Let all three finish before any frame runs, so they wait together.
  ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(runUntilDelivered(3));
  ASSERT_EQ(receiver.deliveries.size(), 3u);
  EXPECT_EQ(receiver.deliveries[0].tag, "first");
  EXPECT_EQ(receiver.deliveries[1].tag, "second");
  EXPECT_EQ(receiver.deliveries[2].tag, "third");
  EXPECT_GT(receiver.deliveries[0].frame, sendFrame);
  EXPECT_EQ(receiver.deliveries[1].frame, receiver.deliveries[0].frame + 1);
  EXPECT_EQ(receiver.deliveries[2].frame, receiver.deliveries[1].frame + 1);
  EXPECT_EQ(client->getOutstandingRequestCount(), 0);

  // Idle again: further frames deliver nothing.
  for (int i = 0; i < 5; ++i) stepFrame();
  EXPECT_EQ(receiver.deliveries.size(), 3u);
}

TEST_F(HttpClientTest, TargetAndRequestLiveUntilDelivery) {
  bool targetDestroyed = false;
  Receiver* target = new Receiver(&targetDestroyed);
  Delivery seen;
  bool called = false;
  // Copies the entry while the target is certainly alive, since the target may be destroyed right
  // after the callback.
  target->then = [&](CCHttpClient*, CCHttpResponse*) {
    seen = target->deliveries.back();
    called = true;
  };
  CCHttpRequest* request = makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), target, "own");
  client->send(request);
  // After both releases only the client's references keep the target alive, so it must survive
  // until its callback has run.
  request->release();  // the caller lets go of both at once
  target->release();
  EXPECT_FALSE(targetDestroyed);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!called && std::chrono::steady_clock::now() < deadline) {
    // Checked on every frame before delivery, not only at the end.
    EXPECT_FALSE(targetDestroyed);
    stepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(called);
  // The request must still be alive during its callback, and its tag intact.
  EXPECT_TRUE(seen.requestAlive);
  EXPECT_EQ(seen.tag, "own");
  // Delivered and dropped: nothing holds the target any more.
  EXPECT_TRUE(targetDestroyed);
}

TEST_F(HttpClientTest, RequestWithoutCallbackIsPerformedAndDropped) {
  // A null target means no callback; the request still counts as outstanding until a frame drops
  // it.
  CCHttpRequest* request = makeRequest(CCHttpRequest::kHttpPost, server.url("/ok"), nullptr);
  client->send(request);
  request->release();
  EXPECT_EQ(client->getOutstandingRequestCount(), 1);
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (client->getOutstandingRequestCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    stepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(client->getOutstandingRequestCount(), 0);
  // send(nullptr) must queue nothing; with the worker already running the count stays 0.
  client->send(nullptr);  // only starts the worker (already running)
  EXPECT_EQ(client->getOutstandingRequestCount(), 0);
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
  // Sends from inside the callback until three have arrived; the tag uses the count so far, so the
  // second request is "chain1" and the third "chain2".
  receiver.then = [&](CCHttpClient* c, CCHttpResponse*) {
    if (receiver.deliveries.size() < 3) {
      CCHttpRequest* next = makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), &receiver,
                                        "chain" + std::to_string(receiver.deliveries.size()));
      c->send(next);
      next->release();
    }
  };
  send(CCHttpRequest::kHttpGet, server.url("/ok"), "chain0");
  ASSERT_TRUE(runUntilDelivered(3));
  EXPECT_EQ(receiver.deliveries[0].tag, "chain0");
  EXPECT_EQ(receiver.deliveries[1].tag, "chain1");
  EXPECT_EQ(receiver.deliveries[2].tag, "chain2");
  // Exactly three transfers: the chain stops once three callbacks have run.
  EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(HttpClientTest, DeliveryEntryIsPausedWhileNothingIsOutstanding) {
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  // The delivery entry is scheduled with the client as its target and is paused whenever nothing
  // is outstanding.
  EXPECT_TRUE(scheduler->isTargetPaused(client)) << "a new client has nothing outstanding";
  send(CCHttpRequest::kHttpGet, server.url("/slow?ms=50"), "one");
  EXPECT_FALSE(scheduler->isTargetPaused(client)) << "send resumes the delivery";
  ASSERT_TRUE(runUntilDelivered(1));
  EXPECT_EQ(client->getOutstandingRequestCount(), 0);
  EXPECT_TRUE(scheduler->isTargetPaused(client)) << "paused after the last delivery";
  // Idle frames must not resume the entry.
  for (int i = 0; i < 3; ++i) stepFrame();
  EXPECT_TRUE(scheduler->isTargetPaused(client));
}

// CCDirector::end() purges the director with its scheduler, which drops the
// delivery entry: the next send moves the delivery to the new director, and
// what was outstanding at the end arrives through it too.
TEST_F(HttpClientTest, DeliveryMovesToTheNextDirectorAfterEnd) {
  bool earlyDestroyed = false;
  Receiver* early = new Receiver(&earlyDestroyed);
  CCHttpRequest* request = makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), early, "early");
  client->send(request);
  request->release();
  // Only the client now holds the early target and its request.
  early->release();
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));

  CCScheduler* oldScheduler = CCDirector::sharedDirector()->getScheduler();
  // The frame after end() purges the old director together with its scheduler, and startAnimation
  // then brings up a new director with a different scheduler.
  CCDirector::sharedDirector()->end();
  stepFrame();                                     // purges the director: the entry is gone
  CCDirector::sharedDirector()->startAnimation();  // a new director
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  ASSERT_NE(scheduler, oldScheduler);
  // The early response is still held: nothing was delivered or released by the purge.
  EXPECT_EQ(client->getOutstandingRequestCount(), 1);
  EXPECT_FALSE(earlyDestroyed);

  // This send moves delivery to the new scheduler, and the early response must then arrive through
  // it as well.
  const Delivery d = roundTrip(CCHttpRequest::kHttpGet, server.url("/ok"));
  EXPECT_EQ(d.code, 200);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!earlyDestroyed && std::chrono::steady_clock::now() < deadline) {
    stepFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(earlyDestroyed) << "the early response was delivered and let go";
  EXPECT_EQ(client->getOutstandingRequestCount(), 0);
  // Paused again on the new scheduler once both deliveries are done.
  EXPECT_TRUE(scheduler->isTargetPaused(client));
}

// libcurl's global state is set up once and never torn down while a client
// lives: another libcurl user (the game's worker) keeps transferring while
// engine clients come and go.
TEST_F(HttpClientTest, LibcurlGlobalStateOutlivesClients) {
  // Calling it twice must succeed both times.
  EXPECT_TRUE(CCHttpClient::initCurlGlobally());
  EXPECT_TRUE(CCHttpClient::initCurlGlobally());
  std::atomic<int> okTransfers{0};
  std::atomic<bool> stop{false};
  const std::string url = server.url("/ok");
  // Uses libcurl directly with its own easy handles; the write callback returns size * n to accept
  // every byte, since a smaller value would abort the transfer.
  std::thread other([&] {
    while (!stop) {
      CURL* curl = curl_easy_init();
      if (!curl) break;
      curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
      // The unary plus turns the captureless lambda into a plain function pointer, the form the
      // variadic curl_easy_setopt expects.
      curl_easy_setopt(
          curl, CURLOPT_WRITEFUNCTION,
          +[](char*, size_t size, size_t n, void*) { return size * n; });
      if (curl_easy_perform(curl) == CURLE_OK) ++okTransfers;
      curl_easy_cleanup(curl);
    }
  });
  // Five destroy and recreate cycles while the other thread transfers; its transfers must keep
  // working through all of them.
  for (int i = 0; i < 5; ++i) {
    CCHttpClient::destroyInstance();
    client = CCHttpClient::getInstance();
    roundTrip(CCHttpRequest::kHttpGet, server.url("/ok"));
  }
  stop = true;
  other.join();
  EXPECT_GT(okTransfers.load(), 0);
  // One callback per cycle, so each new client delivered like the first.
  EXPECT_EQ(receiver.deliveries.size(), 5u);
}

// ---------------------------------------------------------------------------
// Shut-down

TEST_F(HttpClientTest, ShutdownReleasesUndeliveredResponsesWithoutCallbacks) {
  // Each target is released right after its send, so only the client keeps it alive.
  bool destroyed[3] = {false, false, false};
  std::vector<Receiver*> targets;
  for (int i = 0; i < 3; ++i) {
    Receiver* target = new Receiver(&destroyed[i]);
    CCHttpRequest* request =
        makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), target, std::to_string(i));
    client->send(request);
    request->release();
    target->release();
  }
  // The server has seen all three, and 200 ms more lets the responses finish while no frame runs,
  // so all three wait undelivered.
  ASSERT_TRUE(server.waitForRequests(3, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Destroying the client must release the waiting responses and their targets without calling
  // them back.
  CCHttpClient::destroyInstance();  // no frame ran: all three are undelivered
  for (bool d : destroyed) EXPECT_TRUE(d);
  // Frames after destruction must not run the old delivery entry.
  for (int i = 0; i < 3; ++i) stepFrame();  // the old entry is gone: nothing runs
}

TEST_F(HttpClientTest, ShutdownAbandonsTransferInProgressAndQueuedRequests) {
  // The slow reply takes 5000 ms, so it is still in transfer at destruction while the second
  // request waits behind it.
  bool slowDestroyed = false, queuedDestroyed = false;
  Receiver* slowTarget = new Receiver(&slowDestroyed);
  Receiver* queuedTarget = new Receiver(&queuedDestroyed);
  CCHttpRequest* slow =
      makeRequest(CCHttpRequest::kHttpGet, server.url("/slow?ms=5000"), slowTarget, "slow");
  CCHttpRequest* queued =
      makeRequest(CCHttpRequest::kHttpGet, server.url("/ok"), queuedTarget, "queued");
  client->send(slow);
  client->send(queued);
  slow->release();
  queued->release();
  slowTarget->release();
  queuedTarget->release();
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(10)));
  // Both targets must be freed at once, the one whose transfer is running and the one whose
  // request was never sent.
  CCHttpClient::destroyInstance();
  EXPECT_TRUE(slowDestroyed);
  EXPECT_TRUE(queuedDestroyed);
  // Only the slow request reached the server; the queued one was dropped before sending.
  EXPECT_EQ(server.requestCount(), 1u);  // the queued one was never sent
}

TEST_F(HttpClientTest, CallbackMayDestroyTheClient) {
  // Destroys the client from inside its own delivery; the second response must then never be
  // delivered, checked over ten more frames.
  receiver.then = [](CCHttpClient*, CCHttpResponse*) { CCHttpClient::destroyInstance(); };
  send(CCHttpRequest::kHttpGet, server.url("/ok"), "a");
  send(CCHttpRequest::kHttpGet, server.url("/ok"), "b");
  ASSERT_TRUE(runUntilDelivered(1));
  for (int i = 0; i < 10; ++i) stepFrame();
  EXPECT_EQ(receiver.deliveries.size(), 1u);
  // A new client works as the first one did.
  receiver.then = nullptr;
  // getInstance after destruction gives a fresh client that sends and delivers as usual.
  client = CCHttpClient::getInstance();
  send(CCHttpRequest::kHttpGet, server.url("/created"), "c");
  ASSERT_TRUE(runUntilDelivered(2));
  EXPECT_EQ(receiver.deliveries[1].tag, "c");
  EXPECT_EQ(receiver.deliveries[1].code, 201);
}

}  // namespace

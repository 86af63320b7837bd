#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests that need a real peer.
//
// Usage:
//
//   testkit::LoopbackHttpServer server;        // standard endpoints installed
//   ASSERT_TRUE(server.start());               // binds 127.0.0.1 on a free port
//   std::string url = server.url("/ok");       // "http://127.0.0.1:<port>/ok"
//   ... run the client ...
//   ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
//   EXPECT_EQ(server.lastRequest().method, "GET");
//   // stop() runs in the destructor too.
//
// Adding an endpoint (before or after start()):
//
//   server.handle("POST", "/login", [](const testkit::LoopbackRequest& req,
//                                      testkit::LoopbackReply& reply) {
//     reply.status = 200;
//     reply.setHeader("Content-Type", "application/json");
//     reply.body = req.body.empty() ? "{\"ok\":0}" : "{\"ok\":1}";
//   });
//
// Method "*" matches every method. Paths are matched exactly, without the
// query string (read it with `req.queryParam("key")`). A later handle() for the
// same method and path replaces the earlier one. Handlers run on the server's
// connection threads, so anything they share with the test must be guarded;
// a handler that wants to wait uses `server.sleepUnlessStopped(...)` so that
// stop() is never held up.
//
// Standard endpoints:
//   /ok         200, body kOkBody, header kOkHeaderName: kOkHeaderValue
//   /created    201, body "created"
//   /nocontent  204, no body
//   /gzip       200, Content-Encoding: gzip, body kGzipPlainBody compressed
//               (always, whatever the client accepts)
//   /redirect   302 to "/ok"; "/redirect?to=<location>" sends that location
//   /echo       200, text body: "method: M", "target: T", one "header: N: V"
//               line per request header in arrival order, "body-length: L",
//               each line ending in "\n"
//   /slow       200 with body "slow" after a delay of "?ms=<n>" milliseconds
//               (default 500), capped at Limits::maxDelay
// Unknown paths answer 404, known paths with another method 405.
//
// Bounds: every socket read and write times out after Limits::ioTimeout, at
// most Limits::maxRequests requests are answered (later ones get 503), at
// most Limits::maxConnections are served at once, request heads and bodies
// are size-limited, and every connection carries exactly one request
// ("Connection: close").

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

/// One request as the server read it.
struct LoopbackRequest {
  std::string method;
  std::string target;  ///< as sent: path plus optional "?query"
  std::string path;
  std::string query;  ///< without the "?"
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;  ///< arrival order
  std::string body;  ///< de-chunked when the client sent it chunked

  /// First value of the header `name` (case-insensitive); empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  /// Raw value of `key` in the query string, or `fallback`.
  std::string queryParam(const std::string& key, const std::string& fallback = "") const;
};

/// What a handler answers. Content-Length and Connection are added by the
/// server (no Content-Length for 1xx, 204 and 304).
struct LoopbackReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  /// Replaces a header of the same name (case-insensitive) or adds one.
  void setHeader(const std::string& name, const std::string& value);
};

using LoopbackHandler = std::function<void(const LoopbackRequest&, LoopbackReply&)>;

class LoopbackHttpServer {
 public:
  struct Limits {
    std::chrono::milliseconds ioTimeout{5000};
    std::chrono::milliseconds maxDelay{5000};
    std::size_t maxRequests = 1000;
    std::size_t maxConnections = 32;
    std::size_t maxHeadBytes = 64 * 1024;
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
  };

  static constexpr const char* kOkBody = "hello from the loopback server";
  static constexpr const char* kOkHeaderName = "X-Loopback-Test";
  static constexpr const char* kOkHeaderValue = "loopback-header-value";
  static constexpr const char* kGzipPlainBody =
      "this body travelled gzip-compressed and must arrive decoded";

  LoopbackHttpServer();
  explicit LoopbackHttpServer(const Limits& limits);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// Binds 127.0.0.1 on an ephemeral port and starts serving. False when the
  /// socket cannot be set up or the server runs already.
  bool start();
  /// Stops accepting, ends open connections and joins every thread.
  void stop();
  bool running() const { return running_; }

  /// The bound port (0 before start()).
  std::uint16_t port() const { return port_; }
  /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
  std::string url(const std::string& pathAndQuery) const;

  /// Installs (or replaces) the handler of `method` ("*" for any) and `path`.
  void handle(const std::string& method, const std::string& path, LoopbackHandler handler);

  /// Requests read so far (also those answered 404/405/503), in arrival order.
  std::size_t requestCount() const;
  std::vector<LoopbackRequest> requests() const;
  /// The latest request; an empty one when none came.
  LoopbackRequest lastRequest() const;
  void clearRequests();
  /// Waits until at least `count` requests were read; false on time-out.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  /// Sleeps for `d` (capped at Limits::maxDelay) unless the server stops
  /// first; true when the full delay passed.
  bool sleepUnlessStopped(std::chrono::milliseconds d);

  /// Gzip stream (RFC 1952) of `plain`, for endpoints that answer compressed.
  static std::string gzipCompress(const std::string& plain);

 private:
  struct Route {
    std::string method;
    std::string path;
    LoopbackHandler handler;
  };
  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void installStandardEndpoints();
  void acceptLoop();
  void serveConnection(Connection* conn);
  void reapFinishedConnections(bool all);
  void dispatch(const LoopbackRequest& req, LoopbackReply& reply);

  Limits limits_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread acceptThread_;

  std::mutex connMutex_;
  std::list<std::unique_ptr<Connection>> connections_;

  mutable std::mutex routeMutex_;
  std::vector<Route> routes_;

  mutable std::mutex logMutex_;
  mutable std::condition_variable logCond_;
  std::vector<LoopbackRequest> log_;
  std::size_t answered_ = 0;

  std::mutex sleepMutex_;
  std::condition_variable sleepCond_;
};

/// A port on 127.0.0.1 where nothing accepts: the socket is bound (so no one
/// else can take the port while this object lives) but never listens, so a
/// connection attempt is refused at once.
class ClosedPort {
 public:
  ClosedPort();
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::uint16_t port() const { return port_; }
  /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
  std::string url(const std::string& pathAndQuery) const;

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

/// An HTTPS peer on 127.0.0.1 with a freshly made self-signed certificate
/// (CN "localhost"): `openssl req` makes the key and certificate in a temporary
/// folder and `openssl s_server -www` serves them, answering every GET with
/// 200 and a status page. For tests of certificate verification. The child
/// process is ended in the destructor.
class LoopbackTlsServer {
 public:
  LoopbackTlsServer();
  ~LoopbackTlsServer();
  LoopbackTlsServer(const LoopbackTlsServer&) = delete;
  LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

  /// Makes the certificate and starts the server; false when the openssl
  /// tool is missing or fails.
  bool start();
  void stop();
  std::uint16_t port() const { return port_; }
  /// "https://127.0.0.1:<port>" followed by `pathAndQuery`.
  std::string url(const std::string& pathAndQuery) const;

 private:
  std::string dir_;
  int pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace testkit

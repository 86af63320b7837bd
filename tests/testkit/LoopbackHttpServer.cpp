#include "testkit/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Passed to posix_spawnp so that child processes inherit this process's environment.
extern char** environ;

namespace testkit {
namespace {

// ASCII case-insensitive equality, used for header names and the Expect value.
bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Strips only spaces and tabs; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A status missing from the table still gets a reason phrase, "Status".
const char* reasonPhrase(int status) {
  static const struct {
    int status;
    const char* text;
  } kPhrases[] = {
      {100, "Continue"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {204, "No Content"},
      {301, "Moved Permanently"},
      {302, "Found"},
      {303, "See Other"},
      {304, "Not Modified"},
      {307, "Temporary Redirect"},
      {400, "Bad Request"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "Not Found"},
      {405, "Method Not Allowed"},
      {408, "Request Timeout"},
      {413, "Payload Too Large"},
      {431, "Request Header Fields Too Large"},
      {500, "Internal Server Error"},
      {502, "Bad Gateway"},
      {503, "Service Unavailable"},
  };
  for (const auto& p : kPhrases) {
    if (p.status == status) return p.text;
  }
  return "Status";
}

// Loops over partial sends and retries on EINTR. MSG_NOSIGNAL turns a closed peer into an error
// instead of a SIGPIPE that would end the test process. Zero bytes, an error or the send time-out
// all give false.
bool sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Buffered reads from one connection socket; every recv is bounded by the
// socket's receive time-out.
class SocketReader {
 public:
  explicit SocketReader(int fd) : fd_(fd) {}

  // Reads up to and including `delim`; false when it does not come within
  // `maxBytes` or the peer goes away. The result excludes the delimiter.
  bool readUntil(const std::string& delim, std::size_t maxBytes, std::string* out) {
    for (;;) {
      std::size_t at = buf_.find(delim);
      if (at != std::string::npos) {
        *out = buf_.substr(0, at);
        buf_.erase(0, at + delim.size());
        return true;
      }
      // The limit is checked only before each fill, so the buffer can pass maxBytes by up to one
      // 16 KiB chunk, and a delimiter inside that chunk is still accepted.
      if (buf_.size() > maxBytes) return false;
      if (!fill()) return false;
    }
  }

  // Appends to `out` without clearing it, so successive chunks build up req.body.
  bool readExact(std::size_t n, std::string* out) {
    while (buf_.size() < n) {
      if (!fill()) return false;
    }
    out->append(buf_, 0, n);
    buf_.erase(0, n);
    return true;
  }

 private:
  // False on end of stream, on an error, and when the receive time-out expires.
  bool fill() {
    char chunk[16 * 1024];
    for (;;) {
      ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buf_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
  }

  int fd_;
  std::string buf_;
};

// Empty text and any character that is not a digit of the base are refused, with `*out` left
// untouched; the /slow handler relies on this to keep its 500 ms default.
bool parseSize(const std::string& text, int base, std::size_t* out) {
  if (text.empty()) return false;
  for (char c : text) {
    if (base == 10 ? !std::isdigit(static_cast<unsigned char>(c))
                   : !std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  // Fifteen digits at most, leading zeros included, keeps the value below 2^60 even in hex, so
  // strtoull cannot overflow.
  if (text.size() > 15) return false;
  *out = static_cast<std::size_t>(std::strtoull(text.c_str(), nullptr, base));
  return true;
}

// Applied to each connection for both receiving and sending; 1500 ms becomes 1 s plus 500000 µs.
void setTimeouts(int fd, std::chrono::milliseconds timeout) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

std::string loopbackUrl(const char* scheme, std::uint16_t port, const std::string& rest) {
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + rest;
}

}  // namespace

// ---------------------------------------------------------------------------
// Request and reply

std::string LoopbackRequest::header(const std::string& name) const {
  for (const auto& h : headers) {
    if (equalsNoCase(h.first, name)) return h.second;
  }
  return std::string();
}

bool LoopbackRequest::hasHeader(const std::string& name) const {
  for (const auto& h : headers) {
    if (equalsNoCase(h.first, name)) return true;
  }
  return false;
}

// Splits on '&' and takes the key up to the first '='; the first match wins and no
// percent-decoding is done. A key without '=' gives an empty value, and the fallback comes back
// only when no pair has the key. Because the loop runs while pos <= size, an empty query is still
// checked once.
std::string LoopbackRequest::queryParam(const std::string& key, const std::string& fallback) const {
  std::size_t pos = 0;
  while (pos <= query.size()) {
    std::size_t end = query.find('&', pos);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(pos, end - pos);
    std::size_t eq = pair.find('=');
    std::string k = eq == std::string::npos ? pair : pair.substr(0, eq);
    if (k == key) return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    pos = end + 1;
  }
  return fallback;
}

// Replaces the value of the first header whose name matches without regard to case, keeping that
// header's spelling; otherwise appends.
void LoopbackReply::setHeader(const std::string& name, const std::string& value) {
  for (auto& h : headers) {
    if (equalsNoCase(h.first, name)) {
      h.second = value;
      return;
    }
  }
  headers.emplace_back(name, value);
}

// ---------------------------------------------------------------------------
// Server

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(Limits()) {}

LoopbackHttpServer::LoopbackHttpServer(const Limits& limits) : limits_(limits) {
  installStandardEndpoints();
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

// Registers routes for every method ("*"). A test can replace one by calling handle with the same
// method and path.
void LoopbackHttpServer::installStandardEndpoints() {
  handle("*", "/ok", [](const LoopbackRequest&, LoopbackReply& reply) {
    reply.status = 200;
    reply.setHeader("Content-Type", "text/plain");
    reply.setHeader(kOkHeaderName, kOkHeaderValue);
    reply.body = kOkBody;
  });
  handle("*", "/created", [](const LoopbackRequest&, LoopbackReply& reply) {
    reply.status = 201;
    reply.setHeader("Content-Type", "text/plain");
    reply.body = "created";
  });
  handle("*", "/nocontent",
         [](const LoopbackRequest&, LoopbackReply& reply) { reply.status = 204; });
  handle("*", "/gzip", [](const LoopbackRequest&, LoopbackReply& reply) {
    reply.status = 200;
    reply.setHeader("Content-Type", "text/plain");
    reply.setHeader("Content-Encoding", "gzip");
    reply.body = gzipCompress(kGzipPlainBody);
  });
  // The Location value is the raw "to" parameter, not decoded.
  handle("*", "/redirect", [](const LoopbackRequest& req, LoopbackReply& reply) {
    reply.status = 302;
    reply.setHeader("Location", req.queryParam("to", "/ok"));
    reply.body = "moved";
  });
  handle("*", "/echo", [](const LoopbackRequest& req, LoopbackReply& reply) {
    std::ostringstream out;
    out << "method: " << req.method << "\n";
    out << "target: " << req.target << "\n";
    for (const auto& h : req.headers) out << "header: " << h.first << ": " << h.second << "\n";
    out << "body-length: " << req.body.size() << "\n";
    reply.status = 200;
    reply.setHeader("Content-Type", "text/plain");
    reply.body = out.str();
  });
  // An unparsable or absent ms leaves the 500 ms default; the sleep is capped at maxDelay and ends
  // early when the server stops.
  handle("*", "/slow", [this](const LoopbackRequest& req, LoopbackReply& reply) {
    std::size_t ms = 500;
    parseSize(req.queryParam("ms"), 10, &ms);
    sleepUnlessStopped(std::chrono::milliseconds(static_cast<long long>(ms)));
    reply.status = 200;
    reply.setHeader("Content-Type", "text/plain");
    reply.body = "slow";
  });
}

// Method and path are matched as exact strings, so "*" and a specific method are separate routes.
// Holding routeMutex_ lets tests add routes while connections are being served.
void LoopbackHttpServer::handle(const std::string& method, const std::string& path,
                                LoopbackHandler handler) {
  std::lock_guard<std::mutex> lock(routeMutex_);
  for (auto& r : routes_) {
    if (r.method == method && r.path == path) {
      r.handler = std::move(handler);
      return;
    }
  }
  routes_.push_back(Route{method, path, std::move(handler)});
}

// Gives false when the server is already running. Port 0 lets the kernel pick the port, which
// getsockname then reads back.
bool LoopbackHttpServer::start() {
  if (running_) return false;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  // Cleared before the thread starts, or a server restarted after stop would leave its loop at
  // once.
  stopping_ = false;
  running_ = true;
  acceptThread_ = std::thread([this] { acceptLoop(); });
  return true;
}

// stopping_ is set under sleepMutex_ so that a handler between checking it and waiting cannot miss
// the notification. The accept thread is joined before the listening socket is closed, so it never
// polls a closed descriptor. Shutting the connection sockets down makes their blocked reads
// return, and the final reap joins them all.
void LoopbackHttpServer::stop() {
  if (!running_) return;
  {
    std::lock_guard<std::mutex> lock(sleepMutex_);
    stopping_ = true;
  }
  sleepCond_.notify_all();
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  {
    std::lock_guard<std::mutex> lock(connMutex_);
    for (auto& c : connections_) ::shutdown(c->fd, SHUT_RDWR);
  }
  reapFinishedConnections(true);
  running_ = false;
}

void LoopbackHttpServer::acceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    int ready = ::poll(&p, 1, 50);
    reapFinishedConnections(false);
    // The 50 ms poll bounds how long stop waits for this loop, and it reaps finished connections
    // on every pass, with or without a new client.
    if (ready <= 0 || !(p.revents & POLLIN)) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(connMutex_);
    // A connection over the limit is closed at once, without a reply.
    if (connections_.size() >= limits_.maxConnections) {
      ::close(fd);
      continue;
    }
    setTimeouts(fd, limits_.ioTimeout);
    auto conn = std::make_unique<Connection>();
    conn->fd = fd;
    // The Connection stays in the list until a reap has joined its thread, so the raw pointer
    // outlives the thread. The thread is set while connMutex_ is still held, so a reap cannot see
    // the entry without it.
    Connection* raw = conn.get();
    connections_.push_back(std::move(conn));
    raw->thread = std::thread([this, raw] { serveConnection(raw); });
  }
}

// Moves the entries out under the lock, then joins and closes them outside it. With `all` set,
// every connection is taken whether or not it is done.
void LoopbackHttpServer::reapFinishedConnections(bool all) {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(connMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      if (all || (*it)->done) {
        finished.push_back(std::move(*it));
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : finished) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
}

// Serves exactly one request, then closes the connection.
void LoopbackHttpServer::serveConnection(Connection* conn) {
  const int fd = conn->fd;
  SocketReader reader(fd);
  LoopbackRequest req;
  LoopbackReply reply;
  bool haveRequest = false;
  bool answer = true;

  std::string head;
  if (!reader.readUntil("\r\n\r\n", limits_.maxHeadBytes, &head)) {
    // Nothing usable arrived (time-out, peer gone, or an oversized head).
    answer = false;
  } else {
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream requestLine(line);
    // Fields are split on whitespace; a missing field stays empty and leads to the 400 reply
    // below.
    requestLine >> req.method >> req.target >> req.version;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t colon = line.find(':');
      // Lines without a colon are skipped. Names are kept as sent and values trimmed; duplicates
      // stay in order and header() returns the first.
      if (colon == std::string::npos) continue;
      req.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
    }
    // The path is the target up to the first '?', or all of it; the query is what follows.
    std::size_t q = req.target.find('?');
    req.path = req.target.substr(0, q);
    req.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);

    if (req.method.empty() || req.target.empty() || req.version.compare(0, 5, "HTTP/") != 0) {
      reply.status = 400;
      reply.body = "bad request line";
    } else {
      // The interim reply goes out before the body is read, so a client waiting for it sends the
      // body.
      if (equalsNoCase(req.header("Expect"), "100-continue")) {
        sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
      }
      bool bodyOk = true;
      // A Transfer-Encoding that mentions chunked, in any case, takes precedence over
      // Content-Length.
      if (lowerCase(req.header("Transfer-Encoding")).find("chunked") != std::string::npos) {
        for (;;) {
          std::string sizeLine;
          std::size_t chunkSize = 0;
          // The size line may be 1024 bytes at most; extensions after ';' are dropped and the size
          // is hex. The running total is checked before the data is read: with maxBodyBytes 10, a
          // body of 8 and a chunk of "4" gives 12 and is refused.
          if (!reader.readUntil("\r\n", 1024, &sizeLine) ||
              !parseSize(trim(sizeLine.substr(0, sizeLine.find(';'))), 16, &chunkSize) ||
              req.body.size() + chunkSize > limits_.maxBodyBytes) {
            bodyOk = false;
            break;
          }
          // A zero-sized chunk ends the body; trailer lines are read and discarded until the empty
          // line.
          if (chunkSize == 0) {
            std::string trailer;
            do {
              if (!reader.readUntil("\r\n", limits_.maxHeadBytes, &trailer)) bodyOk = false;
            } while (bodyOk && !trailer.empty());
            break;
          }
          std::string crlf;
          // The two bytes after each chunk are consumed but not checked.
          if (!reader.readExact(chunkSize, &req.body) || !reader.readExact(2, &crlf)) {
            bodyOk = false;
            break;
          }
        }
      } else if (req.hasHeader("Content-Length")) {
        std::size_t length = 0;
        if (!parseSize(req.header("Content-Length"), 10, &length) ||
            length > limits_.maxBodyBytes || !reader.readExact(length, &req.body)) {
          bodyOk = false;
        }
      }
      // Any failure to read the body, including a peer that went away, is answered with 413.
      if (!bodyOk) {
        reply.status = 413;
        reply.body = "body missing, malformed or too large";
      } else {
        haveRequest = true;
      }
    }
  }

  if (answer) {
    bool overLimit = false;
    {
      std::lock_guard<std::mutex> lock(logMutex_);
      // answered_ counts every reply, including 400 and 413 ones, and is not reset by
      // clearRequests, so maxRequests covers the server's whole life. Over the limit the reply is
      // 503, but the request is still logged.
      if (answered_ >= limits_.maxRequests) {
        overLimit = true;
      } else {
        ++answered_;
      }
      if (!req.method.empty()) log_.push_back(req);
    }
    // Wakes waitForRequests after the lock is released.
    logCond_.notify_all();
    if (overLimit) {
      reply = LoopbackReply();
      reply.status = 503;
      reply.body = "request limit reached";
    } else if (haveRequest) {
      dispatch(req, reply);
    }

    // 1xx, 204, 304 and HEAD replies carry no body. HEAD still gets a Content-Length with the
    // body's size, because that header depends only on the status.
    const bool noBody =
        reply.status < 200 || reply.status == 204 || reply.status == 304 || req.method == "HEAD";
    std::ostringstream out;
    out << "HTTP/1.1 " << reply.status << " " << reasonPhrase(reply.status) << "\r\n";
    for (const auto& h : reply.headers) {
      // Content-Length and Connection set by a handler are dropped in favour of the ones computed
      // here.
      if (equalsNoCase(h.first, "Content-Length") || equalsNoCase(h.first, "Connection")) continue;
      out << h.first << ": " << h.second << "\r\n";
    }
    if (reply.status >= 200 && reply.status != 204 && reply.status != 304) {
      out << "Content-Length: " << reply.body.size() << "\r\n";
    }
    out << "Connection: close\r\n\r\n";
    if (!noBody) out << reply.body;
    if (sendAll(fd, out.str())) {
      // Let the peer read everything before the socket goes: half-close and
      // wait (bounded) for its end of the connection.
      ::shutdown(fd, SHUT_WR);
      char sink[4096];
      // Drains what the peer still sends for at most 20 × 50 ms, about 1 s, and stops earlier when
      // the peer closes or the server stops.
      for (int i = 0; i < 20 && !stopping_; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
          ssize_t n = ::recv(fd, sink, sizeof sink, 0);
          if (n <= 0) break;
        }
      }
    }
  }
  // Set last, so a reap that sees it joins a thread that has nothing left to do.
  conn->done = true;
}

// The handler is copied under the lock and called outside it, so handlers run concurrently and
// handle() is never blocked by a slow one. An exact method beats "*" whatever the route order; a
// known path with no matching method gives 405, an unknown path 404.
void LoopbackHttpServer::dispatch(const LoopbackRequest& req, LoopbackReply& reply) {
  LoopbackHandler handler;
  bool pathKnown = false;
  {
    std::lock_guard<std::mutex> lock(routeMutex_);
    for (const auto& r : routes_) {
      if (r.path != req.path) continue;
      pathKnown = true;
      if (r.method == req.method || r.method == "*") {
        handler = r.handler;
        if (r.method == req.method) break;  // an exact method wins over "*"
      }
    }
  }
  if (handler) {
    handler(req, reply);
  } else if (pathKnown) {
    reply.status = 405;
    reply.body = "method not allowed";
  } else {
    reply.status = 404;
    reply.body = "not found";
  }
}

std::string LoopbackHttpServer::url(const std::string& pathAndQuery) const {
  return loopbackUrl("http", port_, pathAndQuery);
}

std::size_t LoopbackHttpServer::requestCount() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_.size();
}

std::vector<LoopbackRequest> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_;
}

LoopbackRequest LoopbackHttpServer::lastRequest() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return log_.empty() ? LoopbackRequest() : log_.back();
}

void LoopbackHttpServer::clearRequests() {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.clear();
}

// Counts logged requests, not answered ones; true when `count` is reached before the time-out.
bool LoopbackHttpServer::waitForRequests(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(logMutex_);
  return logCond_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

// True when the whole delay elapsed, false when stop interrupted it; the delay is capped at
// maxDelay first.
bool LoopbackHttpServer::sleepUnlessStopped(std::chrono::milliseconds d) {
  d = std::min(d, limits_.maxDelay);
  std::unique_lock<std::mutex> lock(sleepMutex_);
  return !sleepCond_.wait_for(lock, d, [&] { return stopping_.load(); });
}

std::string LoopbackHttpServer::gzipCompress(const std::string& plain) {
  z_stream zs{};
  // windowBits 15 + 16 selects the gzip wrapper instead of zlib's.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::string();
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  std::string out;
  char chunk[16 * 1024];
  int rc = Z_OK;
  // Z_FINISH is repeated with fresh output space until the stream ends. Any result other than
  // Z_STREAM_END, like a failed init, gives an empty string.
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = deflate(&zs, Z_FINISH);
    out.append(chunk, sizeof chunk - zs.avail_out);
  }
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? out : std::string();
}

// ---------------------------------------------------------------------------
// Closed port

ClosedPort::ClosedPort() {
  // The socket is bound but never listens, so the port stays reserved and connections to it are
  // refused while this object lives.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port_ = ntohs(addr.sin_port);
  }
}

ClosedPort::~ClosedPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ClosedPort::url(const std::string& pathAndQuery) const {
  return loopbackUrl("http", port_, pathAndQuery);
}

// ---------------------------------------------------------------------------
// TLS peer

namespace {

// Runs `argv` with stdin from /dev/null and stdout/stderr to `outPath`
// (or /dev/null); returns the child's pid or -1.
int spawnProcess(const std::vector<std::string>& args, const std::string& outPath) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  const char* out = outPath.empty() ? "/dev/null" : outPath.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Standard error goes to the same file as standard output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? static_cast<int>(pid) : -1;
}

// Retries on EINTR. A child that ended through a signal, or a failed waitpid, gives -1.
int waitExit(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

LoopbackTlsServer::LoopbackTlsServer() = default;

LoopbackTlsServer::~LoopbackTlsServer() { stop(); }

// Gives false when a server is already running. Every failure path calls stop, which removes the
// temporary folder and its files.
bool LoopbackTlsServer::start() {
  if (pid_ > 0) return false;
  char tmpl[] = "/tmp/loopback-tls-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) return false;
  dir_ = tmpl;
  const std::string key = dir_ + "/key.pem";
  const std::string cert = dir_ + "/cert.pem";
  const std::string out = dir_ + "/server.out";

  int gen = spawnProcess(
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=localhost"},
      "");
  if (gen < 0 || waitExit(gen) != 0) {
    stop();
    return false;
  }
  // Port 0 lets s_server pick a free port; -www makes it answer each request with a status page.
  pid_ = spawnProcess(
      {"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert, "-key", key, "-www"}, out);
  if (pid_ < 0) {
    stop();
    return false;
  }
  // The server names its port on its first output line: "ACCEPT 127.0.0.1:<port>".
  const std::string marker = "ACCEPT 127.0.0.1:";
  // Rereads the output file every 10 ms, up to 500 times (about 5 s), until the port appears; atoi
  // takes the digits after the marker.
  for (int i = 0; i < 500 && port_ == 0; ++i) {
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      std::size_t at = line.find(marker);
      if (at != std::string::npos) {
        port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + at + marker.size()));
        break;
      }
    }
    if (port_ == 0) {
      int status = 0;
      // A child that has already exited is reaped here, so stop does not try to signal it.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // it ended on its own
        break;
      }
      ::usleep(10 * 1000);
    }
  }
  if (port_ == 0) {
    stop();
    return false;
  }
  return true;
}

// Ends the child with SIGTERM and waits for it, then deletes the three files and the folder.
// Calling it again does nothing.
void LoopbackTlsServer::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    waitExit(pid_);
    pid_ = -1;
  }
  port_ = 0;
  if (!dir_.empty()) {
    for (const char* name : {"/key.pem", "/cert.pem", "/server.out"}) {
      ::unlink((dir_ + name).c_str());
    }
    ::rmdir(dir_.c_str());
    dir_.clear();
  }
}

std::string LoopbackTlsServer::url(const std::string& pathAndQuery) const {
  return loopbackUrl("https", port_, pathAndQuery);
}

}  // namespace testkit

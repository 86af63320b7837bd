/*
 * Runs a Python farm server as a child process for game tests and talks to it. start() makes a
 * temporary data directory holding the signing key; launch() builds the command line from the
 * options, can make TLS certificates with openssl, spawns the process and waits for it to write
 * its port file. useAsGameServer() points the game's settings, user defaults, writable path and
 * signing key at that server. The server writes each captured request as a JSON line that
 * captured() parses. The control methods post JSON over plain HTTP, and pumpUntil and pumpFrames
 * tick the engine scheduler while a test waits.
 */
#include "gamekit/FarmServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKSigningKey.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"

// Passed to posix_spawn, so the server inherits the test's environment.
extern char** environ;

namespace gamekit {

namespace {

// Header names compare without regard to case; the cast to unsigned char keeps bytes above 127
// valid for std::tolower.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // False when the file could not be opened or written.
  return static_cast<bool>(out);
}

// A missing file reads as an empty string, which launch() takes to mean that the port is not
// written yet.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty when the key is absent or not a string; copying by length keeps any embedded NUL bytes.
std::string text(const rapidjson::Value& v, const char* key) {
  auto it = v.FindMember(key);
  return it != v.MemberEnd() && it->value.IsString()
             ? std::string(it->value.GetString(), it->value.GetStringLength())
             : std::string();
}

}  // namespace

// The first match wins when a header repeats; an absent header and an empty one both give an empty
// string, and hasHeader tells them apart.
std::string CapturedRequest::header(const std::string& name) const {
  for (const auto& h : headers) {
    if (lower(h.first) == lower(name)) return h.second;
  }
  return "";
}

bool CapturedRequest::hasHeader(const std::string& name) const {
  for (const auto& h : headers) {
    if (lower(h.first) == lower(name)) return true;
  }
  return false;
}

FarmServer::FarmServer() = default;

FarmServer::~FarmServer() { stop(); }

bool FarmServer::start() { return start(Options()); }

bool FarmServer::start(const Options& options) {
  // A server that is already running is not started again; the call returns false.
  if (pid_ > 0) return false;
  dataDir_ = makeTempDir();
  // The key file holds kTestSalt and a newline; useAsGameServer later points the game's signing
  // key at this same file.
  if (dataDir_.empty() || !writeFile(keyFile(), std::string(kTestSalt) + "\n")) return false;
  options_ = options;
  // Port 0 asks the server to pick a free port and report it in the port file.
  return launch(0);
}

bool FarmServer::restart() {
  // Needs an earlier successful start. It reuses the same port, so URLs already written into the
  // game's settings stay valid.
  if (dataDir_.empty() || port_ <= 0) return false;
  stop();
  return launch(port_);
}

bool FarmServer::launch(int port) {
  const Options& options = options_;
  std::string portFile = dataDir_ + "port";
  // An old port file would be read as this launch's port, so it is removed first.
  std::remove(portFile.c_str());
  std::vector<std::string> args = {
      FARM_PYTHON3,       std::string(FARM_SOURCE_DIR) + "/server/farmserver.py",
      "--data-dir",       dataDir_,
      "--port",           std::to_string(port),
      "--port-file",      portFile,
      "--capture",        dataDir_ + "capture.jsonl",
      "--time-offset",    std::to_string(options.timeOffset),
      "--max-batch-size", std::to_string(options.maxBatchSize)};
  // Kept for url() and for the control methods, which send nothing while TLS is on.
  tls_ = options.tls;
  if (port != 0 && tls_) {
    // A restart keeps the certificate made for the first start.
    args.insert(args.end(),
                {"--tls-cert", dataDir_ + "tls.crt", "--tls-key", dataDir_ + "tls.key"});
  } else if (tls_ && !options.tlsName.empty()) {
    // A CA of this start, and the server's certificate signed by it.
    const std::string d = dataDir_;
    if (!writeFile(d + "san.ext", "subjectAltName=" + options.tlsName + "\n")) return false;
    std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=FarmTestCA -addext basicConstraints=critical,CA:TRUE "
        "-addext keyUsage=critical,keyCertSign -keyout '" + d + "ca.key' -out '" + d +
        "ca.crt' >/dev/null 2>&1 && "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-subj /CN=farm-test-server -keyout '" + d + "tls.key' -out '" + d +
        "tls.csr' >/dev/null 2>&1 && "
        "openssl x509 -req -in '" + d + "tls.csr' -CA '" + d + "ca.crt' -CAkey '" + d +
        "ca.key' -CAcreateserial -days 1 -extfile '" + d + "san.ext' -out '" + d +
        "tls.crt' >/dev/null 2>&1";
    // The steps are joined with &&, so the first failing openssl step ends the chain and system()
    // returns non-zero; launch then fails without spawning.
    if (std::system(make.c_str()) != 0) return false;
    args.insert(args.end(),
                {"--tls-cert", dataDir_ + "tls.crt", "--tls-key", dataDir_ + "tls.key"});
  } else if (tls_) {
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
        dataDir_ + "tls.key' -out '" + dataDir_ + "tls.crt' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return false;
    args.insert(args.end(),
                {"--tls-cert", dataDir_ + "tls.crt", "--tls-key", dataDir_ + "tls.key"});
  }
  for (const std::string& fault : options.faults) {
    args.push_back("--fault");
    args.push_back(fault);
  }
  if (options.control) args.push_back("--control");
  if (!options.monkeyVisits) args.push_back("--no-monkey-visits");
  if (options.newbieTutorial) args.push_back("--newbie-tutorial");
  if (!options.seed.empty()) {
    args.push_back("--seed");
    args.push_back(options.seed);
  }
  if (!options.script.empty()) {
    if (!writeFile(dataDir_ + "script.json", options.script)) return false;
    args.push_back("--script");
    args.push_back(dataDir_ + "script.json");
  }
  std::vector<char*> argv;
  // posix_spawn takes char* entries; args outlives the spawn call, and the null entry ends the
  // list.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  // The server's own output goes to a log in its data directory, never to
  // the test's streams (a pipe held open by the server would outlive us).
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  std::string log = dataDir_ + "server.log";
  // In the child, descriptor 1 is opened on the log and descriptor 2 is made a copy of it, so both
  // stdout and stderr append to server.log.
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, FARM_PYTHON3, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // No pid is kept when the spawn fails, so stop() has nothing to end.
  if (spawned != 0) return false;
  pid_ = pid;
  // Waits for the server to report its port (a process start, bounded).
  for (int i = 0; i < 1000; ++i) {
    // Polls up to 1000 times, 10 ms apart, so about ten seconds; the first non-empty read is taken
    // as the port.
    std::string written = readFile(portFile);
    if (!written.empty()) {
      // Text that is not a number gives 0 and a false result, but pid_ stays set, so stop() or the
      // destructor still ends the child.
      port_ = std::atoi(written.c_str());
      return port_ > 0;
    }
    int status = 0;
    // WNOHANG reaps a child that has already exited, so the wait ends at once instead of running
    // to the limit.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The server reported no port in time, so it is ended before launch fails.
  stop();
  return false;
}

void FarmServer::stop() {
  if (pid_ <= 0) return;
  // SIGTERM, then a blocking wait that reaps the child; pid_ is reset, so a second stop() returns
  // at once.
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string FarmServer::url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void FarmServer::useAsGameServer(const std::string& extraEntries) {
  std::string resources = makeTempDir();
  // extraEntries is inserted as it is, so it must be well-formed plist key and value pairs.
  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "<key>gateway</key><string>" +
      url("/gateway") +
      "</string>\n"
      "<key>gateway_backup</key><string>" +
      url("/gateway_backup") +
      "</string>\n"
      "<key>upload_url</key><string>" +
      url("/upload") + "</string>\n" + "<key>sns_url</key><string>" + url("/sns") +
      "</string>\n" + "<key>game_web_url</key><string>" + url("") + "</string>\n" +
      extraEntries + "</dict>\n</plist>\n";
  writeFile(resources + "settings.plist", plist);
  // The cached static data and user defaults are purged, so the next reads come from the new
  // resource root and writable path.
  TillKeep::TKStaticData::purgeShared();
  engine2d::CCUserDefault::purgeSharedUserDefault();
  engine2d::CCFileUtilsLinux::setResourceRoot(resources);
  engine2d::CCFileUtilsLinux::setWritablePath(makeTempDir());
  TillKeep::TKSigningKey::setKeyFilePath(keyFile());
}

std::vector<CapturedRequest> FarmServer::captured() const {
  std::vector<CapturedRequest> result;
  // A missing capture file yields no requests.
  std::istringstream lines(readFile(dataDir_ + "capture.jsonl"));
  std::string line;
  while (std::getline(lines, line)) {
    rapidjson::Document doc;
    doc.Parse(line.c_str(), line.size());
    // A line that does not parse as a JSON object is skipped; it does not end the read.
    if (doc.HasParseError() || !doc.IsObject()) continue;
    CapturedRequest r;
    // A missing or non-integer number defaults to 0.
    r.n = doc.HasMember("n") && doc["n"].IsInt() ? doc["n"].GetInt() : 0;
    r.conn = doc.HasMember("conn") && doc["conn"].IsInt() ? doc["conn"].GetInt() : 0;
    r.method = text(doc, "method");
    r.target = text(doc, "target");
    r.body = text(doc, "body");
    r.verified = doc.HasMember("verified") && doc["verified"].IsTrue();
    // The first letter of the key tells the two lists apart ('c' for commands). Entries that are
    // not strings become empty strings, so the positions still match.
    for (const char* list : {"commands", "parts"}) {
      if (!doc.HasMember(list) || !doc[list].IsArray()) continue;
      for (const auto& v : doc[list].GetArray()) {
        (list[0] == 'c' ? r.commands : r.parts).push_back(v.IsString() ? v.GetString() : "");
      }
    }
    if (doc.HasMember("headers") && doc["headers"].IsArray()) {
      for (const auto& h : doc["headers"].GetArray()) {
        // Only pairs made of exactly two strings are kept.
        if (h.IsArray() && h.Size() == 2 && h[0].IsString() && h[1].IsString()) {
          r.headers.emplace_back(h[0].GetString(), h[1].GetString());
        }
      }
    }
    result.push_back(std::move(r));
  }
  return result;
}

namespace {

// One POST of a JSON body to 127.0.0.1:port over a fresh connection; true on
// status 200. Blocking, bounded by a 10 s socket time-out.
bool postJson(int port, const std::string& path, const std::string& body,
              std::string* answer = nullptr) {
  // Each call opens its own socket and closes it before returning.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  timeval limit{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string request = "POST " + path +
                        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                        "Connection: close\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body;
  // A failed connect or a short send leaves ok false, and the read is skipped.
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(request.size());
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  while (ok && (n = recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
  close(fd);
  if (answer != nullptr) *answer = reply;
  // "Connection: close" lets the read loop end when the server closes the connection. Only a
  // status line that begins "HTTP/1.1 200" counts; "HTTP/1.1 201" fails.
  return ok && reply.compare(0, 12, "HTTP/1.1 200") == 0;
}

}  // namespace

bool FarmServer::setFaults(const std::string& faultsJson) {
  // Sends nothing when no server runs or TLS is on. faultsJson is inserted as it is, so it must be
  // a JSON value.
  return pid_ > 0 && !tls_ && postJson(port_, "/control/faults", "{\"faults\":" + faultsJson + "}");
}

bool FarmServer::advanceClock(int seconds) {
  return pid_ > 0 && !tls_ &&
         postJson(port_, "/control/clock", "{\"advance\":" + std::to_string(seconds) + "}");
}

int FarmServer::place(int gameuid, const std::string& list, const std::string& entryJson) {
  if (pid_ <= 0 || tls_) return -1;
  std::string reply;
  if (!postJson(port_, "/control/place",
                "{\"gameuid\":" + std::to_string(gameuid) + ",\"list\":\"" + list +
                    "\",\"entry\":" + entryJson + "}",
                &reply)) {
    return -1;
  }
  // The reply is searched as text, not parsed. The id follows the 11 characters of "dataid": ", so
  // a reply holding "dataid": "42" gives 42; a missing key gives -1.
  const std::size_t at = reply.find("\"dataid\": \"");
  return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 11);
}

bool FarmServer::bringMonkey(int gameuid, int dataid) {
  if (pid_ <= 0 || tls_) return false;
  std::string reply;
  // Success needs status 200 and a "monkey" key somewhere in the reply.
  return postJson(port_, "/control/monkey",
                  "{\"gameuid\":" + std::to_string(gameuid) + ",\"dataid\":" +
                      std::to_string(dataid) + "}",
                  &reply) &&
         reply.find("\"monkey\"") != std::string::npos;
}

// uid and displayName are put into the body as they are, without escaping.
int FarmServer::makeFriend(int gameuid, const std::string& uid, const std::string& displayName) {
  if (pid_ <= 0 || tls_) return -1;
  std::string reply;
  if (!postJson(port_, "/control/friend",
                "{\"gameuid\":" + std::to_string(gameuid) + ",\"uid\":\"" + uid +
                    "\",\"displayname\":\"" + displayName + "\"}",
                &reply)) {
    return -1;
  }
  // The 12 characters of "gameuid": " come before the number: "gameuid": "1005" gives 1005.
  const std::size_t at = reply.find("\"gameuid\": \"");
  return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 12);
}

bool FarmServer::sendMail(const std::string& mailJson) {
  if (pid_ <= 0 || tls_) return false;
  std::string reply;
  return postJson(port_, "/control/mail", mailJson, &reply) &&
         reply.find("\"gifts\"") != std::string::npos;
}

bool FarmServer::setPlayer(int gameuid, const std::string& loginJson) {
  if (pid_ <= 0 || tls_) return false;
  std::string reply;
  return postJson(port_, "/control/player",
                  "{\"gameuid\":" + std::to_string(gameuid) + ",\"login\":" + loginJson + "}",
                  &reply) &&
         reply.find("\"points\"") != std::string::npos;
}

// For control endpoints without their own helper; reply receives the whole raw response, status
// line and headers included.
bool FarmServer::postControl(const std::string& path, const std::string& json,
                             std::string* reply) {
  if (pid_ <= 0 || tls_) return false;
  return postJson(port_, path, json, reply);
}

// The same endpoint as makeFriend, but the body has no uid.
int FarmServer::makeFriendPlayer(int gameuid, const std::string& displayName) {
  if (pid_ <= 0 || tls_) return -1;
  std::string reply;
  if (!postJson(port_, "/control/friend",
                "{\"gameuid\":" + std::to_string(gameuid) + ",\"displayname\":\"" +
                    displayName + "\"}",
                &reply)) {
    return -1;
  }
  const std::size_t at = reply.find("\"gameuid\": \"");
  return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 12);
}

bool FarmServer::giveCharm(int gameuid, int charm) {
  if (pid_ <= 0 || tls_) return false;
  std::string reply;
  return postJson(port_, "/control/charm",
                  "{\"gameuid\":" + std::to_string(gameuid) + ",\"charm\":" +
                      std::to_string(charm) + "}",
                  &reply) &&
         reply.find("\"charmValue\"") != std::string::npos;
}

// Re-reads and re-parses the whole capture file every 5 ms; when enough requests are already
// there, it returns true before any time check.
bool FarmServer::waitForCaptured(std::size_t count, std::chrono::milliseconds timeout) const {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (captured().size() < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Each pass runs one scheduler tick of 1/60 s, then sleeps 1 ms, so game time moves per tick and
// not with the wall clock; done is checked before the first tick.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    scheduler->update(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void pumpFrames(int frames) {
  engine2d::CCScheduler* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
  // Ticks back to back with no sleep, so it takes no wall-clock time to wait.
  for (int i = 0; i < frames; ++i) scheduler->update(1.0f / 60.0f);
}

std::string percentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs two characters after '%': "a%20b" gives "a b", while a '%' in one of the last two
    // places is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string queryValue(const std::string& target, const std::string& name) {
  size_t q = target.find('?');
  // A target without a query gives an empty string, the same as a missing name.
  if (q == std::string::npos) return "";
  std::string query = target.substr(q + 1);
  size_t start = 0;
  // The <= still checks the empty last pair after a trailing '&'.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    std::string pair =
        query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t eq = pair.find('=');
    // A pair without '=' matches with an empty value. For example, target "/g?a=1&b=x%2Fy" and
    // name "b" give "x/y".
    if (pair.substr(0, eq) == name) {
      return eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

}  // namespace gamekit

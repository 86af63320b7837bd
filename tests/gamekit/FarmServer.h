#pragma once
// The local game server (server/farmserver.py) as a test peer: a real
// process on an ephemeral 127.0.0.1 port with its own temporary data
// directory, the test signing salt, an optional script of canned replies and
// a capture of every request it read.
//
//   gamekit::FarmServer server;
//   ASSERT_TRUE(server.start());                 // or start(options)
//   server.useAsGameServer();                    // settings list + key file
//   ... send commands, pump frames with gamekit::pumpUntil(...) ...
//   auto requests = server.captured();
//
// stop() runs in the destructor too.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gamekit {

/// One request as the server read it.
struct CapturedRequest {
  int n = 0;
  int conn = 0;  ///< connection number: equal numbers shared one connection
  std::string method;
  std::string target;
  std::string body;
  bool verified = false;  ///< the envelope and its auth key checked out
  std::vector<std::string> commands;
  std::vector<std::string> parts;  ///< form part names of an upload
  std::vector<std::pair<std::string, std::string>> headers;
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

class FarmServer {
 public:
  /// The salt of the test key file.
  static constexpr const char* kTestSalt = "TESTSALT0123456789ab";

  struct Options {
    /// JSON list of canned replies (see server/farmserver.py); "" for none.
    std::string script;
    int timeOffset = 0;
    int maxBatchSize = 0;
    /// Serve HTTPS with a self-signed certificate made for this start.
    bool tls = false;
    /// With tls: a certificate signed by a test CA made for this start (see
    /// caFile()) naming this subject alternative name, e.g. "IP:127.0.0.1"
    /// or "DNS:other.example"; "" for the self-signed one.
    std::string tlsName;
    /// Faults to inject, one "--fault" description each (e.g. "5xx:status=504,count=2").
    std::vector<std::string> faults;
    /// Accept loopback control requests (move the game clock, set faults).
    bool control = false;
    /// The farm a new player starts with (a file like server/seed_farm.json);
    /// "" for the server's own.
    std::string seed;
    /// Let monkeys come by themselves when a farm loads (a drawn visit
    /// depends on the day); off, one comes only through bringMonkey().
    bool monkeyVisits = false;
    /// New players start the newbie tutorial on its farm.
    bool newbieTutorial = false;
  };

  FarmServer();
  ~FarmServer();
  FarmServer(const FarmServer&) = delete;
  FarmServer& operator=(const FarmServer&) = delete;

  bool start();
  bool start(const Options& options);
  /// Stops the server and starts it again on the same port with the same
  /// data directory and options: a server that went away and came back.
  bool restart();
  void stop();

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" (https with tls) followed by `path`.
  std::string url(const std::string& path) const;
  const std::string& dataDir() const { return dataDir_; }
  /// The key file holding kTestSalt.
  std::string keyFile() const { return dataDir_ + "signing.key"; }
  /// The test CA's certificate (PEM) of a start with Options::tlsName.
  std::string caFile() const { return dataDir_ + "ca.crt"; }

  /// Points the game at this server: a settings list in a fresh resource
  /// directory ("gateway" /gateway, "gateway_backup" /gateway_backup,
  /// "upload_url" /upload, "game_web_url" the server itself, plus
  /// `extraEntries`, plist <key>/<value> lines),
  /// a fresh settings store, and the signing key file.
  void useAsGameServer(const std::string& extraEntries = "");

  /// Control requests of a server started with Options::control (plain
  /// http only): replaces the injected faults with `faultsJson`, a JSON list
  /// such as [{"kind":"5xx","count":2}] ("[]" clears them), or moves the game
  /// clock `seconds` forward. False when the server refused.
  bool setFaults(const std::string& faultsJson);
  bool advanceClock(int seconds);
  /// Puts a map object on a player's farm (a server started with
  /// Options::control): `list` "buildings", "pasture" or "activityGarbages",
  /// `entryJson` the entry as a JSON object. The data id given to it, or -1.
  int place(int gameuid, const std::string& list, const std::string& entryJson);
  /// Sets fields of a player's login (a server started with
  /// Options::control): `loginJson` an object of "level", "exp", "coin" or
  /// "points" (or "giftCard", the letters) whole numbers, e.g. {"points":0}.
  /// False when refused.
  bool setPlayer(int gameuid, const std::string& loginJson);
  /// A monkey thief comes to a player's farm and sits on the built workshop
  /// `dataid` (a server started with Options::control). False when refused.
  bool bringMonkey(int gameuid, int dataid);
  /// Makes a second player with a farm, befriended with `gameuid`, named
  /// `displayName` (a server started with Options::control): its game id,
  /// or -1.
  int makeFriendPlayer(int gameuid, const std::string& displayName);
  /// The player gains `charm` now, counted in this week's charm ranking (a
  /// server started with Options::control). False when refused.
  bool giveCharm(int gameuid, int charm);

  /// Makes a second player (store user id `uid`, its name) befriended
  /// with `gameuid` (a server started with Options::control): its game id,
  /// or -1.
  int makeFriend(int gameuid, const std::string& uid, const std::string& displayName);
  /// Puts a friend's mail into a player's mailbox (Options::control):
  /// `mailJson` an object {"gameuid", "from", "kind", "itemid"?, "time"?}
  /// (kinds "gift", "request", "gear", "gearRequest", "conGift",
  /// "application", "follower", "thief"). False when refused.
  bool sendMail(const std::string& mailJson);
  /// POSTs `json` to a path of a server with control (any "/control/..."
  /// or "/sns/..." request); false when it did not answer 2xx.
  bool postControl(const std::string& path, const std::string& json, std::string* reply);

  std::vector<CapturedRequest> captured() const;
  bool waitForCaptured(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  bool launch(int port);

  Options options_;
  int pid_ = -1;
  int port_ = 0;
  bool tls_ = false;
  std::string dataDir_;
};

/// The percent-decoded value of `name` in the query of a request target
/// ("/stats/action?act=GV%3D1" gives "GV=1"); "" when absent.
std::string queryValue(const std::string& target, const std::string& name);
/// Percent-decodes a form or query value ("+" stays "+").
std::string percentDecode(const std::string& text);

/// Runs scheduler frames (1/60 s each) until `done` is true or `timeout`
/// passes; false on time-out. For waiting on a real peer only.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));
/// Runs `frames` scheduler frames.
void pumpFrames(int frames);

}  // namespace gamekit

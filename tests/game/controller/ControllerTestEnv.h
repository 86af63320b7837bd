#pragma once
// Set-up shared by the game controller tests: known device values, empty
// session values, a fresh player and session, the doubles of the features the
// controller hands work to back at their defaults; and helpers to drive the
// controller against the local game server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d.h"
#include "gamekit/FarmServer.h"

namespace controllertest {

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Starts the local game server and points the game at it, with the
  /// statistics key in place on both sides. Extra settings-list entries are
  /// plist <key>/<value> lines.
  void startServer(const gamekit::FarmServer::Options& options = {},
                   const std::string& extraSettings = "");

  gamekit::FarmServer server_;
};

/// The command names of the verified gateway requests the server read, in
/// order (a batch lists each of its commands).
std::vector<std::string> commandsSent(const gamekit::FarmServer& server);
/// The parameter names, in order, of the first command named `command` the
/// server read; empty when none.
std::vector<std::string> paramNames(const gamekit::FarmServer& server, const std::string& command);
/// The parameter names of every command named `command`, in order.
std::vector<std::vector<std::string>> allParamNames(const gamekit::FarmServer& server,
                                                    const std::string& command);
/// The text of a parameter of that command ("" when absent).
std::string paramValue(const gamekit::FarmServer& server, const std::string& command,
                       const std::string& name);
/// How many commands named `command` the server ran (its command log).
int commandsRun(const gamekit::FarmServer& server, const std::string& command);
/// Clears the faults of a server started with control on.
void clearFaults(gamekit::FarmServer& server);
/// The lines of the server's statistics log (one JSON object each).
std::vector<std::string> statsLines(const gamekit::FarmServer& server);

/// Counts postings of one notification and keeps their order in the
/// feature log ("post:<name>").
class NotificationCounter : public engine2d::CCObject {
 public:
  static NotificationCounter* create(const char* name);
  ~NotificationCounter() override;
  void onPost(engine2d::CCObject* object);
  int count = 0;
  engine2d::CCObject* last = nullptr;  // not retained
  std::string name;
};

}  // namespace controllertest

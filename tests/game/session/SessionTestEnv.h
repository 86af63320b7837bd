#pragma once
// Set-up of the session tests: a small configuration document with the rows
// the session areas look up, a server clock the test sets, a fresh player
// and session, and every recording double back at its start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

namespace sessiontest {

/// The time every session test starts at (server seconds).
constexpr long long kNow = 2000000000;

/// The rows the tests use (ids in the comments of the document).
extern const char* const kDocument;

/// Records the names of posted notifications, in order.
class NotificationLog : public engine2d::CCObject {
 public:
  NotificationLog();
  ~NotificationLog() override;
  void listen(const char* name);
  std::vector<std::string> names;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

/// A dictionary of text values.
engine2d::CCDictionary* texts(std::initializer_list<std::pair<const char*, std::string>> values);
/// The dictionary of a JSON text (the reply converter's form); fails the
/// test on bad JSON.
engine2d::CCDictionary* json(const std::string& text);
/// Texts of an array of CCString.
std::vector<std::string> strings(engine2d::CCArray* array);
/// Game user ids of the players of an array ("marker" for a non-player).
std::vector<std::string> gameuids(engine2d::CCArray* array);

}  // namespace sessiontest

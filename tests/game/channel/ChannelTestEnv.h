#pragma once
// Shared set-up of the channel tests: a store bridge that records every
// request and answers only when the test says so, a recorder of the login
// notifications, the local game server as the peer of session, order and
// payment commands, and the build's channel value chosen per test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/TKStoreBridge.h"
#include "engine2d.h"
#include "gamekit/Channel.h"
#include "gamekit/FarmServer.h"

namespace TillKeep {
class TKPaySheet;
class TKPlayer;
}

namespace channeltest {

/// The store side of the tests: records what goes out, answers nothing by
/// itself.
class ScriptedBridge : public TillKeep::TKStoreBridge {
 public:
  struct Request {
    std::string code, a, b, c;
    bool operator==(const Request& o) const {
      return code == o.code && a == o.a && b == o.b && c == o.c;
    }
  };
  void request(const std::string& code, const std::string& a, const std::string& b,
               const std::string& c) override {
    requests.push_back({code, a, b, c});
  }
  void showUserView() override { ++userViews; }
  void setUpUser() override { ++setUps; }
  void showPaymentSheet(const std::string& order, const std::string& fee, const std::string& gameId,
                        const std::string& server, const std::string& subject,
                        const std::string& payKey, const std::string& userId) override {
    sheets.push_back({order, fee, gameId, server, subject, payKey, userId});
  }
  /// The codes of the requests so far.
  std::vector<std::string> codes() const;

  std::vector<Request> requests;
  int userViews = 0;
  int setUps = 0;
  std::vector<std::vector<std::string>> sheets;
};

std::ostream& operator<<(std::ostream& out, const ScriptedBridge::Request& r);

/// Records "channelLoginSucc" and "switchAccountSucc" as (name, text).
class NoteRecorder : public engine2d::CCObject {
 public:
  NoteRecorder();
  ~NoteRecorder() override;
  void onLogin(engine2d::CCObject* text);
  void onSwitch(engine2d::CCObject* text);
  std::vector<std::pair<std::string, std::string>> notes;
};

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Selects the channel value; the platform's adapter (null for none).
  TillKeep::SNSIChannel* useChannel(const std::string& value);
  /// Starts the local game server and points the game at it (a new network
  /// layer when an earlier server ran).
  void useServer();
  void useServer(const gamekit::FarmServer::Options& options);
  /// A store token the server issues for `deviceId` (as the local store gets
  /// one).
  std::string storeToken(const std::string& deviceId);
  /// Logs a new player in on the server under `uid`; the player model gets
  /// the login values.
  void loginPlayer(const std::string& uid = "dev:channel-player");
  /// Posts a channel message as the store bridge does.
  static void deliver(const std::string& kind, const std::string& data) {
    TillKeep::TKStoreBridge::deliver(kind, data);
  }
  /// A message of another form, as the bridge would post it.
  static void deliverObject(engine2d::CCObject* message);
  /// Waits until the server read `count` commands named `name`.
  bool waitForCommands(const std::string& name, std::size_t count = 1);
  /// Names of every command the server read.
  std::vector<std::string> commandsSeen() const;
  /// The params object text of the last command named `name` the server read.
  std::string lastParams(const std::string& name) const;

  TillKeep::TKPlayer* player();

  ScriptedBridge bridge_;
  NoteRecorder* notes_ = nullptr;
  std::unique_ptr<gamekit::FarmServer> server_;
  std::unique_ptr<gamekit::ScopedChannel> channel_;
};

/// The local store's payment sheet when it is the dialog on screen, else
/// null; waiting for it; its text; pressing its buttons as the player would
/// (false without a sheet).
TillKeep::TKPaySheet* paySheet();
bool waitForPaySheet();
std::string paySheetText();
bool pressPay();
bool pressCancel();

/// md5 in lower-case hex.
std::string md5(const std::string& text);

}  // namespace channeltest

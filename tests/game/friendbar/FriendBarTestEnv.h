#pragma once
// Friend bar tests: the dialog fixture (a scene with the popup containers and
// the game's layouts) against the local game server with control requests;
// helpers that log a player in, log a player in to the social network and
// make friends on the server.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKSocialClient.h"
#include "Util/Net/TKNetDefault.h"
#include "engine2d.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace friendbar {

/// Counts the postings of one notification and keeps the last object.
class Heard : public engine2d::CCObject {
 public:
  explicit Heard(const char* name) {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(Heard::onPost), name, nullptr);
  }
  ~Heard() override {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()
        ->removeAllObservers(this);
    CC_SAFE_RELEASE(last);
  }
  void onPost(engine2d::CCObject* object) {
    ++count;
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(last);
    last = object;
  }
  int count = 0;
  engine2d::CCObject* last = nullptr;
};

class FriendBarTest : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    TillKeep::TKSocialClient::purgeShared();
    gamekit::FarmServer::Options options;
    options.control = true;
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
  }
  void TearDown() override {
    gamekit::pumpUntil([] { return TillKeep::TKSocialClient::shared()->pending() == 0; });
    TillKeep::TKSocialClient::purgeShared();
    gamekit::resetPopupManager();
    gamekit::pumpFrames(5);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }

  /// Frames until `done`, the thread-safe queue drained at each.
  bool waitFor(const std::function<bool()>& done) {
    return gamekit::pumpUntil([&] {
      drainQueue();
      return done();
    });
  }

  /// The logged-in player's game user id.
  int me() const { return std::atoi(TillKeep::TKNetDefault::getStringValueForKey("gameuid").c_str()); }

  /// Logs `uid` in (a farm of its own), logs it in to the social network
  /// through the service, and answers its game user id; the game's session
  /// is that player's afterwards.
  int playerOnTheNetwork(const std::string& uid, const std::string& name) {
    if (!login(uid, uid + "-device")) return 0;
    const int gameuid = me();
    std::string reply;
    server.setPlayer(gameuid, "{\"level\":7}");
    server.postControl("/sns/login",
                       "{\"gameuid\":\"" + std::to_string(gameuid) + "\",\"authcode\":\"" +
                           std::to_string(TillKeep::TKNetDefault::getIntValueForKey("authcode")) +
                           "\"}",
                       &reply);
    (void)name;
    return gameuid;
  }

  /// Befriends the player `gameuid` with the existing player of store id
  /// `uid` (or a new one of that id, named `name`).
  bool befriend(int gameuid, const std::string& uid, const std::string& name = "") {
    std::string reply;
    std::string body = "{\"gameuid\":" + std::to_string(gameuid) + ",\"uid\":\"" + uid + "\"";
    if (!name.empty()) body += ",\"displayname\":\"" + name + "\"";
    body += "}";
    return server.postControl("/control/friend", body, &reply);
  }

  /// A friend of `gameuid`'s account who does not play; its account id.
  std::string outsider(int gameuid, const std::string& name) {
    std::string reply;
    server.postControl("/control/snsfriend",
                       "{\"gameuid\":" + std::to_string(gameuid) + ",\"name\":\"" + name + "\"}",
                       &reply);
    const auto at = reply.find("\"id\": \"");
    return at == std::string::npos ? "" : reply.substr(at + 7, 10);
  }
};

}  // namespace friendbar

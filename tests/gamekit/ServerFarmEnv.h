#pragma once
// The game against the local game server, for test fixtures of any base:
// the game's own configuration read again, a fresh server the game talks
// to, a login that loads the farm into the model, and what the server read.
//
//   class CropServer : public isotest::IsoTest, protected gamekit::ServerFarmEnv {
//     void SetUp() override {
//       IsoTest::SetUp();
//       gamekit::ServerFarmEnv::readGameConfiguration();
//       gamekit::FarmServer::Options options;
//       options.control = true;                    // advanceClock(), place()
//       ASSERT_TRUE(startServer(options));
//     }
//     void TearDown() override { stopServer(); IsoTest::TearDown(); }
//   };
//   ASSERT_TRUE(loginAndLoad("dev:crop-player", "crop-device"));
//   ASSERT_TRUE(server.advanceClock(3600));
//   EXPECT_EQ(1, commandsSeen("building/FarmlandPlant"));
//
// Main thread only.

#include <functional>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"

namespace TillKeep {
class TKNetCommand;
}

namespace gamekit {

/// Counts the answers to the commands it is attached to (failures too) and
/// keeps the data of the last successful one.
class CommandReplies : public engine2d::CCObject {
 public:
  ~CommandReplies() override;
  void onSuccess(engine2d::CCObject* result);
  void onFail(engine2d::CCObject*);
  /// Callbacks into this object (autoreleased; they retain it).
  engine2d::CCCallFuncO* successCallback();
  engine2d::CCCallFuncO* failCallback();
  /// Sets both callbacks of `command`.
  void attachTo(TillKeep::TKNetCommand* command);

  engine2d::CCDictionary* last = nullptr;
  int answers = 0;
};

/// The model of the active player's map object of type `T` with that data
/// id, or null.
template <class T>
T* farmModel(int dataId) {
  engine2d::CCArray* list =
      TillKeep::TKGameObjectManager::shared()->getActivePlayer()->entityList;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    auto* model = dynamic_cast<T*>(list->objectAtIndex(i));
    if (model != nullptr && model->dataId == dataId) return model;
  }
  return nullptr;
}

/// A local game server of one test case, the game pointed at it while the
/// object lives (the settings list read again); the network layer, the key
/// file and the settings list are dropped when it goes. It leaves the
/// client's version, locale and channel as the test has them.
///
///   gamekit::ScopedGameServer local;
///   ASSERT_TRUE(local.started());
///   ... local.server.captured() ...
class ScopedGameServer {
 public:
  explicit ScopedGameServer(const FarmServer::Options& options = FarmServer::Options());
  ~ScopedGameServer();
  ScopedGameServer(const ScopedGameServer&) = delete;
  ScopedGameServer& operator=(const ScopedGameServer&) = delete;

  bool started() const { return started_; }

  FarmServer server;

 private:
  bool started_ = false;
};

class ServerFarmEnv {
 public:
  ServerFarmEnv() = default;
  ~ServerFarmEnv();
  ServerFarmEnv(const ServerFarmEnv&) = delete;
  ServerFarmEnv& operator=(const ServerFarmEnv&) = delete;

  /// Reads the game's configuration (Resources/database.local.xml) again:
  /// the items of the server's farms are the game's own.
  static void readGameConfiguration();

  /// Starts `server` and points the game at it: the client's version,
  /// locale and channel, an empty settings store, no server time difference,
  /// a network layer made anew (a sender left by an earlier case would talk
  /// to nobody), the settings list read again, and resources from the
  /// game's Resources/ again. False when the server did not start.
  bool startServer(const FarmServer::Options& options = FarmServer::Options());
  /// Drops the network layer, the key file and the settings list; the
  /// server itself stops with this object or with server.stop().
  void stopServer();

  /// Sends a player's login as a fresh start of the game would (the game
  /// controller and the model made anew, the next reply sets the server
  /// clock): `send` hands the two callbacks to the login command. True when
  /// the reply held "login" and "loadgame"; then the settings store has the
  /// game user id and auth code, and loginData()/loadGameData() hold them.
  bool login(const std::string& uid,
             const std::function<void(engine2d::CCCallFuncO* success,
                                      engine2d::CCCallFuncO* fail)>& send);
  /// The same with a "LoginNew" command from `deviceId`; a `serial` above 0
  /// goes along as "loginSerial" (two logins in one second are then two
  /// requests, not a replay of the first).
  bool login(const std::string& uid, const std::string& deviceId, int serial = 0);
  /// Loads the last login into the model: the player's data, the session's
  /// login data, the farm's buildings, the session's game data.
  void loadFarm();
  /// login() and loadFarm().
  bool loginAndLoad(const std::string& uid, const std::string& deviceId);

  /// "login" and "loadgame" of the last successful login, or null.
  engine2d::CCDictionary* loginData() const { return login_; }
  engine2d::CCDictionary* loadGameData() const { return loadGame_; }

  /// How many commands of that name the server read.
  int commandsSeen(const std::string& name) const;
  /// The body of the last request the server read that holds `text`; "" for none.
  std::string lastBodyWith(const std::string& text) const;

  FarmServer server;

 private:
  void keep(engine2d::CCDictionary* login, engine2d::CCDictionary* loadGame);

  engine2d::CCDictionary* login_ = nullptr;
  engine2d::CCDictionary* loadGame_ = nullptr;
};

}  // namespace gamekit

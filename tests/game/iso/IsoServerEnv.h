#pragma once
// Map-object views against the local game server: the views' stage of
// IsoTest, the game's configuration read again, a fresh server with control
// requests for each case, and the player and session of the last login.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "game/iso/IsoTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"

namespace isotest {

class IsoServerTest : public isotest::IsoTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the harvest effect's skeleton
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.control = true;
    options.seed = seedFile();
    serverOptions(options);
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    stopServer();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    IsoTest::TearDown();
  }

  /// The farm a new player starts with; "" for the server's own.
  virtual std::string seedFile() { return ""; }
  /// A test's own start of the server (a seed farm of its own, ...).
  virtual void serverOptions(gamekit::FarmServer::Options& /*options*/) {}

  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
};

}  // namespace isotest

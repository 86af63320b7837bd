/*
 * Starts a local game server from an edited seed farm and logs a player in before each merchant
 * test. SetUp copies the seed JSON, adds an item entry counting kSeedSuns to its item list, writes
 * it to a per-process file and starts the server with control on. It then loads game files and
 * English text, logs in, sets the player's level on the server and logs in again. TearDown undoes
 * this: popups, server, net state, objects, the seed file, then the dialog fixture. settled()
 * pumps frames until the request queue is empty.
 */
#pragma once
// The merchant board's and gear picker's tests: the dialog scene and a real
// local game server with control, the player's farm loaded from a seed that
// holds 40 suns, the player at level 6 on both sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "../dlg/DlgTestEnv.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace merchanttest {

// Written into the seed, so the board's opening sun total equals this.
constexpr int kSeedSuns = 40;

class MerchantEnv : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    std::ifstream in(std::string(FARM_SOURCE_DIR) + "/server/seed_farm.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string seed = text.str();
    // The new entry goes right after the opening bracket, becoming the first element, with its own
    // trailing comma before the existing ones.
    const std::string items = "\"item\": [";
    const std::size_t at = seed.find(items);
    ASSERT_NE(at, std::string::npos) << "the seed farm's package changed";
    seed.insert(at + items.size(),
                "{\"id\": \"100038\", \"count\": \"" + std::to_string(kSeedSuns) + "\"},");
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    // One file per process: the program's shards run side by side.
    seedPath = std::string(FARM_TEST_OUTPUT_DIR) + "/merchant_seed_" +
               std::to_string(::getpid()) + ".json";
    std::ofstream(seedPath) << seed;
    gamekit::FarmServer::Options options;
    options.control = true;
    options.seed = seedPath;
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
    ASSERT_TRUE(loginAndLoad("dev:merchant-player", "merchant-device"));
    // The level set here reaches the client only through the second login, which the next
    // assertion checks.
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":6,\"points\":20}"));
    ASSERT_TRUE(loginAndLoad("dev:merchant-player", "merchant-device"));
    ASSERT_EQ(player()->level, 6);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(5);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    std::filesystem::remove(seedPath);
    DlgTest::TearDown();
  }

  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // False when pumpUntil gives up before the queue empties, so callers assert on it.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }

  std::string seedPath;
};

}  // namespace merchanttest

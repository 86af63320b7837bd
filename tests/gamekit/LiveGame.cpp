#include "gamekit/LiveGame.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKSigningKey.h"
#include "Util/NotifyUtil.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "gamekit/ControllerState.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/GLTestEnv.h"

namespace gamekit {

namespace {
// Whether a live game of this process entered the game's scene. The game
// makes that scene once and places the farm's world when it is first
// entered; a later live game gets a scene of its own, as a new start of the
// game would.
bool g_sceneEntered = false;
}  // namespace

void LiveGameTest::startLiveGame(const FarmServer::Options& options, int width, int height) {
  useGameResources();
  engine2d::CCEGLView* view = testkit::ensureGLView(width, height);
  ASSERT_TRUE(view->isOpenGLReady());
  view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                engine2d::kResolutionExactFit);
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
  global->versionName = "1.0";
  global->locale = "en_US";
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  TillKeep::TKNetDefault::clear();
  resetGameController();
  if (g_sceneEntered) {
    TillKeep::TKGameScene* layer = TillKeep::TKGameScene::create();
    ASSERT_NE(layer, nullptr);
    engine2d::CCScene* scene = engine2d::CCScene::create();
    scene->addChild(layer, 0, TillKeep::TKGameScene::kRootLayerTag);
    TillKeep::TKGameScene::useScene(scene);
    g_sceneEntered = false;
  }
  TillKeep::TKGameObjectManager::shared()->reset();
  ASSERT_TRUE(server.start(options));
  server.useAsGameServer();
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  std::vector<std::string> paths = files->getSearchPaths();
  paths.push_back(gameResourceDir());
  files->setSearchPaths(paths);
}

void LiveGameTest::TearDown() {
  resetPopupManager();
  TillKeep::TKGameController::shared()->_clearCurData();
  if (director != nullptr) {
    director->end();
    pump.step();
  }
  TillKeep::TKNetController::purgeShared();
  TillKeep::TKHttpClient::destroyInstance();
  TillKeep::TKSigningKey::setKeyFilePath("");
  TillKeep::TKStaticData::purgeShared();
  resetGameController();
  TillKeep::TKGameObjectManager::shared()->reset();
}

bool LiveGameTest::framesUntil(const std::function<bool()>& done, int seconds, int sleepMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pump.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  }
  return true;
}

bool LiveGameTest::inGameScene() {
  const bool entered =
      director != nullptr && director->getRunningScene() == TillKeep::TKGameScene::scene();
  if (entered) g_sceneEntered = true;
  return entered;
}

bool LiveGameTest::enterGameAs(const std::string& uid, int seconds) {
  // The frame index of the game's resources (an earlier test of the process
  // may have built it over others').
  TillKeep::TKTextureController::shared()->init();
  TillKeep::TKLoadingScene* loading = TillKeep::TKLoadingScene::create();
  director->runWithScene(loading);
  // Made at the director's start, the scene loads by itself.
  if (loading->getProgressBar() == nullptr) loading->doFirstTimeInit();
  pump.step();
  TillKeep::NotifyUtil::shared()->postNotification("channelLoginSucc",
                                                   engine2d::CCString::create(uid));
  return framesUntil([&] { return inGameScene(); }, seconds);
}

}  // namespace gamekit

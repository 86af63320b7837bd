// Launch to the game scene: the loading scene made as at start (frame index,
// language file, loading sheet, configuration document, audio service read
// for the first time), the channel login and "LoginNew" against the local
// game server on loopback, up to the move to the game scene; against the same
// run with the configuration, the texts and the frame index already read.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"

using TillKeep::TKLoadingScene;

namespace {

struct Game {
  gamekit::FarmServer server;
  bool ok = false;
  std::string noTexts;
  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gamekit::useGameResources();
    ok = server.start();
    if (!ok) return;
    server.useAsGameServer("<key>SNS_CHANNEL</key><string>dev</string>\n");
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
    engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
    ok = view->isOpenGLReady();
    if (!ok) return;
    view->setFrameSize(1024, 768);
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1024, 768, engine2d::kResolutionShowAll);
    director->runWithScene(engine2d::CCScene::create());
    director->mainLoop();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "dev";
    noTexts = gamekit::makeTempDir() + "text_none.xml";
    std::ofstream(noTexts) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<localization><texts/></localization>\n";
    TKLoadingScene::setNetworkProbe([] { return true; });
  }
};

Game& game() {
  static Game* g = new Game();
  return *g;
}

// One launch: the loading scene, its loads, the channel's account, the
// login; ends when the scene moves to the game scene.
bool launch() {
  bool arrived = false;
  TKLoadingScene::setProgressListener([&](float percent, bool) { arrived = percent >= 100; });
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  TKLoadingScene* scene = TKLoadingScene::create();
  director->replaceScene(scene);
  director->mainLoop();
  // The desktop channel answers with this installation's device id.
  if (scene->getProgressBar() == nullptr) scene->doFirstTimeInit();
  for (int frames = 0; !arrived && frames < 200000; ++frames) director->mainLoop();
  TKLoadingScene::setProgressListener(nullptr);
  director->replaceScene(engine2d::CCScene::create());
  director->mainLoop();
  director->mainLoop();
  // A new process would log in to the channel afresh.
  TillKeep::SNSPlatform::purgeShared();
  return arrived;
}

// Forgets what the first-time loads read.
void forgetLoads() {
  TillKeep::TKDatabaseDefault::purgeShared();
  TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(game().noTexts);
  engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  engine2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
  TillKeep::TKTextureController::shared()->init();
}

void BM_LaunchToGameScene(benchmark::State& state) {
  if (!game().ok) {
    state.SkipWithError("no GL view or no local game server");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    forgetLoads();
    state.ResumeTiming();
    if (!launch()) state.SkipWithError("the game scene was not reached");
  }
}
BENCHMARK(BM_LaunchToGameScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Baseline: the configuration, texts and frame index already read.
void BM_LaunchToGameScenePreloaded(benchmark::State& state) {
  if (!game().ok) {
    state.SkipWithError("no GL view or no local game server");
    return;
  }
  TillKeep::TKDatabaseDefault::shared();
  TillKeep::TKLocalization::sharedLocalization()->Read_localizationxml();
  TillKeep::TKTextureController::shared();
  for (auto _ : state) {
    if (!launch()) state.SkipWithError("the game scene was not reached");
  }
}
BENCHMARK(BM_LaunchToGameScenePreloaded)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// Loading a farm to its first frame, on a 1024 x 768 window, against the local
// game server on loopback.
//
// Load to first frame: "LoginNew" sent and its reply read and parsed, the
// reply taken in as the loading scene does (login data, the farm's objects,
// the newspaper list), a new game scene entered (the stage's world built from
// the farm, the HUD shown) and its first frame drawn (glFinish).
//
// Baseline, the reply and the resources alone: the same "LoginNew" sent and
// its reply read and parsed, then the sprite sheets and textures the load
// above read (recorded in a first load) read again: no model, no world.
//
// Both start from the same caches: what the last load left and nothing
// holds any more is dropped first. The farm is the late-game farm fixture
// when the repo has one (FARM_LATE_FARM_SEED), else the server's own seed
// farm; LATEFARM_SEED=<file> picks another.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ServerFarmEnv.h"

using TillKeep::TKGameController;

namespace {

// The caches' tables, read without widening the engine's interface for a
// benchmark: the sheets a frame cache has read (protected) and the textures
// the texture cache holds (private, reached through an explicit
// instantiation, which may name private members).
struct SheetsOf : engine2d::CCSpriteFrameCache {
  static std::set<std::string> of(engine2d::CCSpriteFrameCache* cache) {
    return *(cache->*(&SheetsOf::m_pLoadedFileNames));
  }
};
struct TextureTable {
  using type = engine2d::CCDictionary* engine2d::CCTextureCache::*;
  friend type tableOf(TextureTable);
};
template <typename Tag, typename Tag::type Member>
struct Reach {
  friend typename Tag::type tableOf(Tag) { return Member; }
};
template struct Reach<TextureTable, &engine2d::CCTextureCache::m_pTextures>;

std::set<std::string> loadedSheets() {
  return SheetsOf::of(engine2d::CCSpriteFrameCache::sharedSpriteFrameCache());
}

std::set<std::string> textureKeys() {
  std::set<std::string> keys;
  engine2d::CCDictionary* table =
      engine2d::CCTextureCache::sharedTextureCache()->*tableOf(TextureTable());
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(table, element) { keys.insert(element->getStrKey()); }
  return keys;
}

const char* const kUid = "dev:latefarm-load";
const char* const kDevice = "latefarm-load-device";

std::string seedFile() {
  if (const char* chosen = std::getenv("LATEFARM_SEED")) return chosen;
#ifdef FARM_LATE_FARM_SEED
  struct stat info;
  if (stat(FARM_LATE_FARM_SEED, &info) == 0) return FARM_LATE_FARM_SEED;
#endif
  return "";
}

struct Loader : gamekit::ServerFarmEnv {
  bool ok = false;
  int serial = 0;
  int objects = 0;
  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* empty = nullptr;
  // What a load read that was not cached before it.
  std::vector<std::string> sheets;
  std::vector<std::string> textures;

  Loader() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gamekit::useGameResources();
    engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) return;
    view->setFrameSize(1024, 768);
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1024, 768, engine2d::kResolutionShowAll);
    empty = engine2d::CCScene::create();
    empty->retain();
    director->runWithScene(empty);
    director->mainLoop();
    TillKeep::TKGlobalData* global = TillKeep::TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "dev";
    readGameConfiguration();
    gamekit::FarmServer::Options options;
    options.seed = seedFile();
    if (!startServer(options)) return;
    auto* files = engine2d::CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
    // The first login makes the player and its farm; the first load leaves
    // behind what every later one finds cached (shared dialogs, the HUD).
    ok = loadToFirstFrame();
    unload();
    if (!ok) return;
    // What a load reads, measured from the caches it starts from.
    const auto sheetsBefore = loadedSheets();
    const auto texturesBefore = textureKeys();
    ok = loadToFirstFrame();
    for (const std::string& sheet : loadedSheets()) {
      if (sheetsBefore.count(sheet) == 0) sheets.push_back(sheet);
    }
    for (const std::string& key : textureKeys()) {
      if (texturesBefore.count(key) == 0) textures.push_back(key);
    }
    TillKeep::TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    objects = stage != nullptr && stage->getBuildingLayer()->getChildren() != nullptr
                  ? static_cast<int>(stage->getBuildingLayer()->getChildren()->count())
                  : 0;
    unload();
  }

  bool sendLogin() { return login(kUid, kDevice, ++serial); }

  // The timed load: the login, the reply taken in, a new game scene entered
  // and its first frame drawn.
  bool loadToFirstFrame() {
    if (!sendLogin()) return false;
    TKGameController* controller = TKGameController::shared();
    controller->parseLoginSuccessData(loginData());
    controller->parseLoadGameSuccessData(loadGameData());
    controller->parseNewspaperListData(loadGameData());
    auto* layer = TillKeep::TKGameScene::create();
    if (layer == nullptr) return false;
    engine2d::CCScene* scene = engine2d::CCScene::create();
    scene->addChild(layer, 0, TillKeep::TKGameScene::kRootLayerTag);
    TillKeep::TKGameScene::useScene(scene);
    director->replaceScene(scene);
    director->mainLoop();
    for (int frames = 0; controller->isLoadingWorld() && frames < 1000; ++frames) {
      director->mainLoop();
    }
    glFinish();
    return director->getRunningScene() == scene && !controller->isLoadingWorld();
  }

  // Back to an empty scene; what nothing holds any more leaves the caches.
  void unload() {
    TillKeep::TKPopupManager::shared()->closeAll();
    TKGameController* controller = TKGameController::shared();
    if (TillKeep::TKGameIsoStageLayer* stage = controller->getIsoStage()) stage->dispose();
    controller->_clearCurData();
    director->replaceScene(empty);
    director->mainLoop();
    director->mainLoop();
    TillKeep::TKGameScene::useScene(nullptr);
    controller->setIsoStage(nullptr);
    controller->setUILayer(nullptr);
    controller->setMapViewport(nullptr);
    director->mainLoop();
    engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    settle();
  }

  // Until the server has read nothing new for half a second: the requests
  // the shown farm sent (friends, user data) must not hold up the next
  // login behind them in the server's queue.
  void settle() {
    size_t seen = server.captured().size();
    for (int quiet = 0, rounds = 0; quiet < 25 && rounds < 1000; ++rounds) {
      gamekit::pumpFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const size_t now = server.captured().size();
      quiet = now == seen ? quiet + 1 : 0;
      seen = now;
    }
  }

  // The baseline: the same login, then the same sheets and textures read.
  bool replyAndResources() {
    if (!sendLogin()) return false;
    engine2d::CCSpriteFrameCache* frames = engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    engine2d::CCTextureCache* cache = engine2d::CCTextureCache::sharedTextureCache();
    for (const std::string& sheet : sheets) frames->addSpriteFramesWithFile(sheet.c_str());
    for (const std::string& key : textures) cache->addImage(key.c_str());
    glFinish();
    return true;
  }

  // The baseline's reads let go, as unload() does for the load.
  void forgetResources() {
    engine2d::CCSpriteFrameCache* frames = engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& sheet : sheets) frames->removeSpriteFramesFromFile(sheet.c_str());
    TKGameController::shared()->_clearCurData();
    director->mainLoop();
    frames->removeUnusedSpriteFrames();
    engine2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    settle();
  }
};

Loader& loader() {
  static Loader* l = [] {
    auto* made = new Loader();
    // The loader itself outlives the game's singletons, but its server
    // process must not outlive the program.
    std::atexit([] { loader().server.stop(); });
    return made;
  }();
  return *l;
}

void counters(benchmark::State& state) {
  state.counters["objects"] = loader().objects;
  state.counters["sheets"] = static_cast<double>(loader().sheets.size());
  state.counters["textures"] = static_cast<double>(loader().textures.size());
}

void BM_LoadToFirstFrame(benchmark::State& state) {
  if (!loader().ok) {
    state.SkipWithError("no GL view, no local game server or no farm shown");
    return;
  }
  for (auto _ : state) {
    if (!loader().loadToFirstFrame()) {
      state.SkipWithError("the farm's first frame was not reached");
      break;
    }
    state.PauseTiming();
    loader().unload();
    state.ResumeTiming();
  }
  counters(state);
}
BENCHMARK(BM_LoadToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReplyAndResourcesAlone(benchmark::State& state) {
  if (!loader().ok) {
    state.SkipWithError("no GL view, no local game server or no farm shown");
    return;
  }
  for (auto _ : state) {
    if (!loader().replyAndResources()) {
      state.SkipWithError("the login was not answered");
      break;
    }
    state.PauseTiming();
    loader().forgetResources();
    state.ResumeTiming();
  }
  counters(state);
}
BENCHMARK(BM_ReplyAndResourcesAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// A whole frame of the late-game farm (server/latefarm_seed.json): 1,000 map
// objects of every kind, 200 walking animals and pets, 30 walking visitors,
// the full animal house, the HUD and the friend bar open over 100 friends.
// The farm comes from the local game server through the real start (the
// loading scene, the channel login, "LoginNew", the world built on the game
// scene), on a 1024 x 768 window at zoom 0.5.
//
//   BM_LateFarmFrame       - one frame per iteration with the view panned
//                            across the farm (64 stops on a loop over it, one
//                            stop a frame): the scheduler's step (actions,
//                            skeletons, walkers, the game's timers), the
//                            stage's culling and depth sort, drawing, HUD.
//   BM_LateFarmSpriteFloor - the floor: at the same 64 stops, the sprites the
//                            frame showed there (visible, on the window),
//                            each as a plain sprite with the same texture
//                            rectangle, place and scale, drawn in sprite
//                            batches (one per texture): the cost of putting
//                            those pixels on screen and nothing else.
//
// Counters: "sprites" (shown a frame), "draws" (draw calls a frame).
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "View/Scene/TKLoadingScene.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"

using namespace engine2d;
using namespace TillKeep;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kZoom = 0.5f;
constexpr int kStops = 64;
constexpr int kVisitors = 30;

// The engine's clock once the farm is up: 1/60 s of game time a frame,
// whatever the frame costs, so both runs see the same motion.
long long g_engineMicros = 0;

// One sprite the frame showed: its texture, rectangle and place on the window.
struct Shown {
  CCTexture2D* texture;
  CCRect rect;
  bool rotated;
  CCAffineTransform world;
  CCSize size;
};

struct Farm {
  gamekit::FarmServer server;
  bool ok = false;
  std::string error;
  CCScene* scene = nullptr;
  TKGameScene* game = nullptr;
  std::vector<CCPoint> stops;                // grid points the view centres on
  std::vector<CCScene*> floors;              // one per stop
  std::vector<int> shownAt;                  // sprites shown at each stop
};

void pumpFor(int frames) {
  for (int i = 0; i < frames; ++i) CCDirector::sharedDirector()->mainLoop();
}

bool pumpUntil(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    CCDirector::sharedDirector()->mainLoop();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void centreOn(Farm& farm, const CCPoint& cell) {
  farm.game->getmapViewLayer()->scrollTo(
      UIUtil::moveToCenterPostion(TKMap::gridToOpengl(cell.x, cell.y)), nullptr, false);
}

// Walks the scene: every sprite drawn (it and its parents visible) whose
// box meets the window.
void collect(CCNode* node, std::vector<Shown>& out) {
  if (node == nullptr || !node->isVisible()) return;
  if (auto* sprite = dynamic_cast<CCSprite*>(node)) {
    if (sprite->getTexture() != nullptr && sprite->getOpacity() > 0) {
      const CCAffineTransform world = sprite->nodeToWorldTransform();
      const CCSize size = sprite->getContentSize();
      const CCRect box =
          CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), world);
      if (box.intersectsRect(CCRect(0, 0, kWidth, kHeight))) {
        out.push_back({sprite->getTexture(), sprite->getTextureRect(),
                       sprite->isTextureRectRotated(), world, size});
      }
    }
  }
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    collect(static_cast<CCNode*>(children->objectAtIndex(i)), out);
  }
}

// The floor of one stop: the shown sprites as plain sprites in one batch per
// texture, in the order they were drawn within each texture.
CCScene* floorOf(const std::vector<Shown>& shown) {
  CCScene* scene = CCScene::create();
  scene->retain();
  std::map<CCTexture2D*, CCSpriteBatchNode*> batches;
  for (const Shown& s : shown) {
    CCSpriteBatchNode*& batch = batches[s.texture];
    if (batch == nullptr) {
      batch = CCSpriteBatchNode::createWithTexture(s.texture, 64);
      scene->addChild(batch);
    }
    CCSprite* sprite = CCSprite::createWithTexture(s.texture, s.rect);
    sprite->setTextureRect(s.rect, s.rotated, s.size);
    sprite->setAnchorPoint(CCPointZero);
    // Place and scale of the shown sprite (rotation and skew aside: the
    // farm's sprites have none).
    sprite->setPosition(CCPoint(s.world.tx, s.world.ty));
    sprite->setScaleX(s.world.a);
    sprite->setScaleY(s.world.d);
    batch->addChild(sprite);
  }
  return scene;
}

TKIsoPlayerNpc* visitor(int i) {
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->baseCacheKey = i % 2 ? "Girl" : "Boy";
  model->type = "ORDER_NPC";
  model->isoX = -20 + (i % 10) * 7;
  model->isoY = -20 + (i / 10) * 25;
  model->gridWidth = model->gridHeight = 2;
  model->endPoint = CCPoint(60, -31);
  CCDictionary* info = CCDictionary::create();
  info->setObject(CCString::create("0,65,0,0"), "idle");
  model->setassetposinfo(info);
  TKIsoPlayerNpc* npc = TKIsoPlayerNpc::create();
  npc->initData(model);
  npc->initSkin();
  return npc;
}

Farm& farm() {
  static Farm* made = [] {
    auto* f = new Farm();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gamekit::useGameResources();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
      f->error = "no GL view";
      return f;
    }
    view->setFrameSize(kWidth, kHeight);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    director->setProjection(kCCDirectorProjection2D);
    gamekit::FarmServer::Options options;
    options.seed = std::string(FARM_SOURCE_DIR) + "/server/latefarm_seed.json";
    if (!f->server.start(options)) {
      f->error = "no local game server";
      return f;
    }
    f->server.useAsGameServer("<key>SNS_CHANNEL</key><string>dev</string>\n");
    auto* files = CCFileUtils::sharedFileUtils();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.push_back(gamekit::gameResourceDir());
    files->setSearchPaths(paths);
    TKGlobalData* global = TKGlobalData::shared();
    global->versionName = "1.0";
    global->locale = "en_US";
    global->channelId = "dev";
    TKGlobalDefine::shared()->setDeltaTime(0);
    TKLoadingScene::setNetworkProbe([] { return true; });

    // The real start: loading scene, channel login, the farm's login.
    TKTextureController::shared()->init();
    TKLoadingScene* loading = TKLoadingScene::create();
    director->runWithScene(loading);
    director->mainLoop();
    if (loading->getProgressBar() == nullptr) loading->doFirstTimeInit();
    director->mainLoop();
    NotifyUtil::shared()->postNotification("channelLoginSucc", CCString::create("late-player"));
    if (!pumpUntil([&] { return director->getRunningScene() == TKGameScene::scene(); }, 60)) {
      f->error = "the game scene was not reached";
      return f;
    }
    f->scene = TKGameScene::scene();
    f->game = static_cast<TKGameScene*>(f->scene->getChildByTag(TKGameScene::kRootLayerTag));
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    TKGameIsoStageLayer* stage = f->game->getStageLayer();
    if (!pumpUntil([&] {
          return player->entityList != nullptr && player->entityList->count() >= 990 &&
                 stage->getBuildingLayer()->getChildrenCount() >= 990;
        }, 60)) {
      f->error = "the farm's objects were not placed";
      return f;
    }
    // Whatever the start brought up over the farm (a daily reward, a notice)
    // closed, as the player would.
    pumpFor(30);
    TKPopupManager::shared()->closeAll();
    // The friend bar over the farm, its list of 100 friends loaded.
    TKGameController::shared()->doLoadFriendData(true);
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    if (!pumpUntil([&] {
          return session->gameFriendList != nullptr && session->gameFriendList->count() >= 100;
        }, 60)) {
      f->error = "the friend list did not load";
      return f;
    }
    Gui::shared()->onFriendBtn(nullptr, 0);
    pumpFor(60);

    // From here on the engine's clock steps 1/60 s a frame.
    g_engineMicros = 10000000;
    CCTime::setTimeSource([](cc_timeval* now) {
      now->tv_sec = static_cast<long>(g_engineMicros / 1000000);
      now->tv_usec = static_cast<int>(g_engineMicros % 1000000);
    });

    // Thirty visitors walking in.
    for (int i = 0; i < kVisitors; ++i) {
      TKIsoPlayerNpc* npc = visitor(i);
      stage->getBuildingLayer()->addChild(npc);
      npc->npcAppear(2, -1);
    }

    // The zoom and the loop of stops over the farm's land (cells -31..54 by
    // -33..69): an ellipse around its middle.
    TKViewport* viewport = f->game->getmapViewLayer();
    viewport->setCurZoomScale(kZoom);
    stage->setScale(kZoom);
    for (int i = 0; i < kStops; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kStops;
      f->stops.emplace_back(11 + 30 * std::cos(a), 18 + 38 * std::sin(a));
    }
    // Each stop's floor: what a frame there shows.
    for (int i = 0; i < kStops; ++i) {
      centreOn(*f, f->stops[i]);
      g_engineMicros += 16667;
      director->mainLoop();
      g_engineMicros += 16667;
      director->mainLoop();
      std::vector<Shown> shown;
      collect(f->scene, shown);
      f->shownAt.push_back(static_cast<int>(shown.size()));
      f->floors.push_back(floorOf(shown));
    }
    f->ok = true;
    return f;
  }();
  return *made;
}

void BM_LateFarmFrame(benchmark::State& state) {
  Farm& f = farm();
  if (!f.ok) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  CCDirector* director = CCDirector::sharedDirector();
  int stop = 0;
  unsigned long draws = 0;
  long sprites = 0;
  for (auto _ : state) {
    centreOn(f, f.stops[stop]);
    sprites += f.shownAt[stop];
    stop = (stop + 1) % kStops;
    g_engineMicros += 16667;
    g_uNumberOfDraws = 0;
    director->mainLoop();  // the frame and the autorelease pool's drain
    draws += g_uNumberOfDraws;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(sprites) / state.iterations());
}
BENCHMARK(BM_LateFarmFrame)->Unit(benchmark::kMillisecond)->Iterations(640);

void BM_LateFarmSpriteFloor(benchmark::State& state) {
  Farm& f = farm();
  if (!f.ok) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  CCDirector* director = CCDirector::sharedDirector();
  // The floor scenes drawn as the director draws a frame (the game scene
  // stays the running one, untouched).
  int stop = 0;
  unsigned long draws = 0;
  long sprites = 0;
  for (auto _ : state) {
    CCScene* floor = f.floors[stop];
    sprites += f.shownAt[stop];
    stop = (stop + 1) % kStops;
    g_uNumberOfDraws = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    kmGLPushMatrix();
    floor->visit();
    kmGLPopMatrix();
    director->getOpenGLView()->swapBuffers();
    CCPoolManager::sharedPoolManager()->pop();
    draws += g_uNumberOfDraws;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(sprites) / state.iterations());
}
BENCHMARK(BM_LateFarmSpriteFloor)->Unit(benchmark::kMillisecond)->Iterations(640);

}  // namespace

BENCHMARK_MAIN();

// The cost of the farm's visitors in a frame.
//
// A frame of the game scene with 20 order visitors walking their routes over
// a farm of 100 service buildings (their skeletons animating, the walk
// actions stepping, each walker's drawing order fixed against what it
// overlaps), against the same frame without them (the baseline: same farm,
// same scene).
// The walkers' routes are long (38 s), so every measured frame has them on
// the move.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKViewport.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace engine2d;
using namespace TillKeep;

namespace {

const int kWalkers = 20;
const int kBuildings = 100;
// The engine's clock: one frame of 1/60 s per drawn frame.
long long g_engineMicros = 1000000;

void nextFrame() {
  g_engineMicros += 16667;
  CCDirector::sharedDirector()->drawScene();
}

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1024, 768, kResolutionExactFit);
    // Frames are 1/60 s of game time apart whatever they cost, so both
    // variants see the same part of the walk.
    CCTime::setTimeSource([](cc_timeval* now) {
      now->tv_sec = static_cast<long>(g_engineMicros / 1000000);
      now->tv_usec = static_cast<int>(g_engineMicros % 1000000);
    });
    CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    TKDatabaseDefault::shared();
    return true;
  }();
  return ready;
}

TKIsoPlayerNpc* visitor(int i) {
  TKPlayerNpc* model = TKPlayerNpc::create();
  model->baseCacheKey = "Girl";
  model->type = "ORDER_NPC";
  model->isoX = 20 + (i % 5) * 4;
  model->isoY = 20 + (i / 5) * 4;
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

// The running game scene with the farm's buildings, made once.
CCNode* farmLayer() {
  static CCNode* layer = []() -> CCNode* {
    TKGameObjectManager::shared()->reset();
    TKGameObjectManager::shared()->getActivePlayer()->level = 10;
    CCScene* scene = TKGameScene::scene();
    auto* game = static_cast<TKGameScene*>(scene->getChildByTag(TKGameScene::kRootLayerTag));
    TKGameIsoStageLayer* stage = game->getStageLayer();
    TKGameController::shared()->setIsoStage(stage);
    CCNode* buildings = stage->getBuildingLayer();
    for (int i = 0; i < kBuildings; ++i) {
      TKIsoUnmoveable* building = TKIsoUnmoveable::create();
      building->initDataById(200001 + i % 36);
      building->initSkin();
      building->setPosition(TKMap::gridToOpengl(35 + (i % 10) * 5, -28 + (i / 10) * 5));
      buildings->addChild(building);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    nextFrame();  // the scene takes over
    // The window shows the first leg of the visitors' walk (cell (60, -30)
    // to (60, 24)) at the game's smallest zoom.
    const float zoom = 0.27f;
    TKViewport* viewport = game->getmapViewLayer();
    viewport->setCurZoomScale(zoom);
    stage->setScale(zoom);
    viewport->scrollTo(UIUtil::moveToCenterPostion(TKMap::gridToOpengl(60, -3)), nullptr, false);
    nextFrame();
    return buildings;
  }();
  return layer;
}

// Frames of the farm, with `walking` visitors walking in.
void frame(benchmark::State& state, bool walking) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  CCNode* layer = farmLayer();
  CCArray* walkers = CCArray::create();
  for (int i = 0; walking && i < kWalkers; ++i) {
    TKIsoPlayerNpc* npc = visitor(i);
    layer->addChild(npc);
    npc->npcAppear(2, -1);
    walkers->addObject(npc);
  }
  nextFrame();  // the walks start
  // Each frame the scene steps the actions and skeletons, gives every view
  // its per-frame call (a walker fixes its drawing order) and draws.
  for (auto _ : state) nextFrame();
  int shown = 0;
  for (unsigned int i = 0; i < walkers->count(); ++i) {
    shown += static_cast<CCNode*>(walkers->objectAtIndex(i))->isVisible() ? 1 : 0;
  }
  state.counters["shown"] = shown;  // walkers on screen at the end
  for (unsigned int i = 0; i < walkers->count(); ++i) {
    auto* npc = static_cast<TKIsoPlayerNpc*>(walkers->objectAtIndex(i));
    npc->dispose();
    npc->removeFromParentAndCleanup(true);
  }
}

void BM_FrameWithWalkingVisitors(benchmark::State& state) { frame(state, true); }
void BM_FrameWithoutVisitors(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_FrameWithWalkingVisitors)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_FrameWithoutVisitors)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

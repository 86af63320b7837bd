// The cost of the farm's visitors in a frame.
//
// A frame of the game scene with 20 order visitors walking their routes over
// a farm of 100 service buildings (their skeletons animating, the walk
// actions stepping, each walker's drawing order fixed against what it
// overlaps), against the same frame with the visitors standing off the map
// (the baseline: same farm, same scene, nobody walking).
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayerNpc.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoPlayerNpc.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace engine2d;
using namespace TillKeep;

namespace {

const int kWalkers = 20;
const int kBuildings = 100;

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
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

// The game scene with the farm's buildings; `walking` visitors walk in.
void frame(benchmark::State& state, bool walking) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  TKGameObjectManager::shared()->reset();
  TKGameObjectManager::shared()->getActivePlayer()->level = 10;
  CCScene* scene = TKGameScene::scene();
  auto* game = static_cast<TKGameScene*>(scene->getChildByTag(88888));
  TKGameIsoStageLayer* stage = game->getStageLayer();
  TKGameController::shared()->setIsoStage(stage);
  CCNode* layer = stage->getBuildingLayer();
  for (int i = 0; i < kBuildings; ++i) {
    TKIsoUnmoveable* building = TKIsoUnmoveable::create();
    building->initDataById(200001 + i % 36);
    building->initSkin();
    building->setPosition(TKMap::gridToOpengl(-20 + (i % 10) * 8, -20 + (i / 10) * 8));
    layer->addChild(building);
  }
  std::vector<TKIsoPlayerNpc*> walkers;
  for (int i = 0; i < kWalkers; ++i) {
    TKIsoPlayerNpc* npc = visitor(i);
    layer->addChild(npc);
    if (walking) npc->npcAppear(2, -1);
    walkers.push_back(npc);
  }
  CCDirector* director = CCDirector::sharedDirector();
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
  director->drawScene();  // the scene takes over
  for (auto _ : state) {
    for (TKIsoPlayerNpc* npc : walkers) npc->onEnterFrame();
    director->drawScene();
  }
  layer->removeAllChildrenWithCleanup(true);
  TKGameController::shared()->setIsoStage(nullptr);
}

void BM_FrameWithWalkingVisitors(benchmark::State& state) { frame(state, true); }
void BM_FrameWithoutWalkers(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_FrameWithWalkingVisitors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The shown farm's cost, on a 1024 x 768 window at zoom 0.5.
//
// Farm frame: 1,000 placed crop plots (ripe carrots: land and look 5 from the
// crop layout), 100 of them on screen, drawn through the stage's building
// layer with the stage's culling; against the same plots with culling off
// (no stage to cull against) and against the sprite floor: the on-screen
// plots' land and look drawn as 200 plain sprites.
//
// World build to first frame: addPlayerMapObjects of 1,000 planted plots and
// the first frame after it, with deferred skins (only what is near the screen
// is built at once) against all skins built at once.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKIsoInitManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKFarm.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using engine2d::CCPoint;
using engine2d::CCRect;
using TillKeep::TKGameController;
using TillKeep::TKIsoFarm;

namespace {

constexpr long long kNow = 2000000000;
constexpr int kPlots = 1000;
constexpr int kOnScreen = 100;
constexpr float kZoom = 0.5f;

struct Farm {
  engine2d::CCScene* scene = nullptr;
  TillKeep::TKGameIsoStageLayer* stage = nullptr;
};

gamekit::ScopedDeviceTime* g_clock = nullptr;

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    engine2d::CCDirector::sharedDirector()->setOpenGLView(engine2d::CCEGLView::sharedOpenGLView());
    gamekit::useGameResources();
    g_clock = new gamekit::ScopedDeviceTime(kNow);
    engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("Crops.plist");
    return true;
  }();
  return ready;
}

// A model of a plot at cell (x, y); ripe carrots unless `age` says less.
TillKeep::TKFarm* plotModel(int dataId, int x, int y, int age = 600) {
  TillKeep::TKFarm* model = TillKeep::TKFarm::create();
  model->dataId = dataId;
  model->itemId = 220001;
  model->placeTime = 1;
  model->movingState = 1;
  model->isoX = x;
  model->isoY = y;
  model->buildingRow = TillKeep::TKModelRows::building(220001);
  model->plantId = 320001;
  model->productRow = TillKeep::TKModelRows::item(320001);
  model->plantTime = static_cast<int>(kNow - age);
  model->setState();
  return model;
}

// An empty stage on a running scene, zoomed out and drawn once, so that its
// visible rectangle is known.
Farm emptyFarm() {
  Farm farm;
  farm.scene = engine2d::CCScene::create();
  farm.stage = TillKeep::TKGameIsoStageLayer::create();
  farm.stage->setScale(kZoom);
  const CCPoint centre = TillKeep::TKMap::gridToOpengl(40, 40);
  farm.stage->setPosition(CCPoint(512 - centre.x * kZoom, 384 - centre.y * kZoom));
  farm.scene->addChild(farm.stage);
  TKGameController::shared()->setIsoStage(farm.stage);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(farm.scene);
  } else {
    director->replaceScene(farm.scene);
  }
  director->drawScene();
  director->drawScene();
  return farm;
}

// The cells of the plots: the first kOnScreen inside the visible rectangle,
// the rest outside it.
std::vector<std::pair<int, int>> plotCells(TillKeep::TKGameIsoStageLayer* stage) {
  const CCRect view = stage->getViewPort();
  std::vector<std::pair<int, int>> inside, outside;
  for (int y = 0; y < 200 && (inside.size() < kOnScreen || outside.size() < kPlots); y += 2) {
    for (int x = 0; x < 200; x += 2) {
      const CCPoint top = TillKeep::TKMap::gridToOpengl(x, y);
      const CCRect box(top.x - 64, top.y - 128, 128, 128);
      bool seen = view.intersectsRect(box);
      bool clear = !view.intersectsRect(CCRect(box.origin.x - 256, box.origin.y - 256, 640, 640));
      if (seen && inside.size() < kOnScreen) inside.emplace_back(x, y);
      if (clear && outside.size() < kPlots - kOnScreen) outside.emplace_back(x, y);
    }
  }
  inside.insert(inside.end(), outside.begin(), outside.end());
  return inside;
}

void FarmFrame(benchmark::State& state, bool culling) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKGlobalData::shared()->lazyInit = false;
  Farm farm = emptyFarm();
  const auto cells = plotCells(farm.stage);
  if (cells.size() != kPlots) {
    state.SkipWithError("no room for the plots");
    return;
  }
  for (int i = 0; i < kPlots; ++i) {
    TKIsoFarm* view = TKIsoFarm::create();
    view->initData(plotModel(i + 1, cells[i].first, cells[i].second));
    view->initSkin();
    view->onGameTick();
    farm.stage->addIsoObject(view, TillKeep::TKGameIsoStageLayer::kBuildingTag, i + 1, false);
  }
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  director->drawScene();
  if (!culling) {
    // Nothing to cull against: every plot is drawn, the hidden ones too.
    TKGameController::shared()->setIsoStage(nullptr);
    engine2d::CCArray* views = farm.stage->getBuildingLayer()->getChildren();
    for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
      static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->setVisible(true);
    }
  }
  unsigned long draws = 0;
  for (auto _ : state) {
    engine2d::g_uNumberOfDraws = 0;
    director->drawScene();
    draws += engine2d::g_uNumberOfDraws;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
  TKGameController::shared()->setIsoStage(farm.stage);
  farm.stage->dispose();
  TKGameController::shared()->setIsoStage(nullptr);
}

void BM_FarmFrameCulled(benchmark::State& state) { FarmFrame(state, true); }
void BM_FarmFrameNoCulling(benchmark::State& state) { FarmFrame(state, false); }

// The on-screen plots' pictures as plain sprites: the land and look 5 each.
void BM_FarmSpriteFloor(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  Farm farm = emptyFarm();
  const auto cells = plotCells(farm.stage);
  engine2d::CCSpriteFrameCache* frames = engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  for (int i = 0; i < kOnScreen && i < static_cast<int>(cells.size()); ++i) {
    const CCPoint top = TillKeep::TKMap::gridToOpengl(cells[i].first, cells[i].second);
    for (const char* name : {"CropLand_1_SW.png", "carrot_5.png"}) {
      auto* sprite = engine2d::CCSprite::createWithSpriteFrame(frames->spriteFrameByName(name));
      if (sprite == nullptr) {
        state.SkipWithError("no crop frames");
        return;
      }
      sprite->setAnchorPoint(CCPoint(0.5f, 1));
      sprite->setPosition(top);
      farm.stage->getFloorLayer()->addChild(sprite);
    }
  }
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  unsigned long draws = 0;
  for (auto _ : state) {
    engine2d::g_uNumberOfDraws = 0;
    director->drawScene();
    draws += engine2d::g_uNumberOfDraws;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
  farm.stage->dispose();
  TKGameController::shared()->setIsoStage(nullptr);
}

// addPlayerMapObjects of 1,000 planted plots, then the first frame. Built as
// a friend's farm, which places the same views and asks the server nothing.
void WorldBuild(benchmark::State& state, bool lazy) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKGlobalData::shared()->lazyInit = lazy;
  Farm farm = emptyFarm();
  const auto cells = plotCells(farm.stage);
  std::vector<TillKeep::TKFarm*> models;
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    TillKeep::TKFarm* model = plotModel(i + 1, cells[i].first, cells[i].second, 30);
    model->retain();
    models.push_back(model);
  }
  TKGameController* controller = TKGameController::shared();
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  TillKeep::TKPlayer* neighbor = TillKeep::TKPlayer::create();
  neighbor->retain();
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  for (auto _ : state) {
    state.PauseTiming();
    for (TillKeep::TKFarm* model : models) player->entityList->addObject(model);
    neighbor->retain();  // the reference a visit hands to the controller
    controller->setNeighbor(neighbor);
    state.ResumeTiming();
    controller->addPlayerMapObjects(player);
    director->drawScene();
    state.PauseTiming();
    controller->_clearCurData();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    state.ResumeTiming();
  }
  for (TillKeep::TKFarm* model : models) model->release();
  neighbor->release();
  TillKeep::TKIsoInitManager::shared()->clear();
  TillKeep::TKGlobalData::shared()->lazyInit = false;
  controller->setIsoStage(nullptr);
}

void BM_WorldBuildDeferredSkins(benchmark::State& state) { WorldBuild(state, true); }
void BM_WorldBuildAllSkins(benchmark::State& state) { WorldBuild(state, false); }

}  // namespace

BENCHMARK(BM_FarmFrameCulled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FarmFrameNoCulling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FarmSpriteFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldBuildDeferredSkins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldBuildAllSkins)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

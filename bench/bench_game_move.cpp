// Moving objects and visiting neighbours.
//
// Drag step: one step of dragging a 2 x 2 object over a farm of 1,000 map
// objects (the cell under the finger snapped, the object moved there, the
// placement check against the building and floor layers), against the
// baseline of asking the tile grid who owns each cell of the footprint.
//
// Visit: the answer of a visit to a neighbour with 1,000 objects taken in
// (the shown world cleared, the neighbour's values and models read, its
// world handed to the world builder), against reading the same world into the
// own player at start. The stage side of both (the views of the world) is
// the world builder's and not measured here.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::GridPoint;
using TillKeep::TKEntity;
using TillKeep::TKGameController;
using TillKeep::TKIsoEntity;

namespace {

const int kObjects = 1000;
const int kFence = 290001;  // 1 x 1
const int kPlot = 220001;   // 2 x 2

class View : public TKIsoEntity {
 public:
  static View* create() {
    auto* view = new View();
    view->init();
    view->autorelease();
    return view;
  }
  bool canMove() override { return true; }
};

TillKeep::TKGameIsoStageLayer* g_stage = nullptr;
View* g_moving = nullptr;

View* makeView(int itemId, int x, int y) {
  View* view = View::create();
  TKEntity* model = TKEntity::create();
  model->itemId = itemId;
  model->buildingRow = TillKeep::TKModelRows::building(itemId);
  model->isoX = x;
  model->isoY = y;
  model->direction = "0";
  view->initData(model);
  view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
  return view;
}

// The cells of the farm's objects: every second cell of rows and columns
// over the map, skipping the road's band.
bool farmCell(int i, int& x, int& y) {
  int n = 0;
  for (int gy = -30; gy < 66; gy += 2) {
    for (int gx = -30; gx < 52; gx += 2) {
      if (gx >= 26 && gx <= 58 && gy >= 23 && gy <= 33) continue;
      if (n++ == i) {
        x = gx;
        y = gy;
        return true;
      }
    }
  }
  return false;
}

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    g_stage = TillKeep::TKGameIsoStageLayer::create();
    if (g_stage == nullptr) return false;
    g_stage->retain();
    TKGameController::shared()->setIsoStage(g_stage);
    for (int i = 0; i < kObjects; ++i) {
      int x = 0;
      int y = 0;
      if (!farmCell(i, x, y)) return false;
      View* view = makeView(kFence, x, y);
      if (i % 10 == 0) {
        g_stage->getFloorLayer()->addChild(view);  // every tenth is a road piece
      } else {
        g_stage->getBuildingLayer()->addChild(view);
      }
    }
    g_moving = makeView(kPlot, -31, -33);
    g_moving->retain();
    g_moving->clearTiles();
    return true;
  }();
  return ready;
}

// The cells the finger passes over: a loop across the farm.
GridPoint stepCell(long i) {
  const int k = static_cast<int>(i % 160);
  return k < 80 ? GridPoint(-28 + k, -20 + k / 2) : GridPoint(52 - (k - 80), 20 - (k - 80) / 2);
}

void BM_DragStep(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL view");
    return;
  }
  TKGameController* controller = TKGameController::shared();
  long i = 0;
  int free = 0;
  for (auto _ : state) {
    GridPoint cell = stepCell(i++);
    g_stage->adjustGrid(cell, g_moving);
    g_moving->setPosition(TillKeep::TKMap::gridToOpengl(cell.x, cell.y));
    free += controller->canMoveCheck(g_stage->getBuildingLayer(), g_moving, cell) ? 1 : 0;
  }
  benchmark::DoNotOptimize(free);
  state.counters["objects"] = kObjects;
}

void BM_DragStepTileOwnerBaseline(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL view");
    return;
  }
  TillKeep::TKTileManager* tiles = TillKeep::TKTileManager::shared();
  long i = 0;
  int free = 0;
  for (auto _ : state) {
    GridPoint cell = stepCell(i++);
    g_moving->setPosition(TillKeep::TKMap::gridToOpengl(cell.x, cell.y));
    bool taken = false;
    for (int x = cell.x; x < cell.x + 2 && !taken; ++x) {
      for (int y = cell.y; y < cell.y + 2 && !taken; ++y) {
        TillKeep::TKTile* tile = tiles->getTile(x, y, 1);
        taken = tile == nullptr || (tile->getOwner() != nullptr && tile->getOwner() != g_moving);
      }
    }
    free += taken ? 0 : 1;
  }
  benchmark::DoNotOptimize(free);
  state.counters["objects"] = kObjects;
}

// A neighbour's answer with `kObjects` map objects, as the reply converter
// gives it.
CCDictionary* neighbourWorld() {
  std::string json = R"({"data": {"gameuid": "100002", "displayname": "Bram", "level": "9", )"
                     R"("buildings": [)";
  for (int i = 0; i < kObjects; ++i) {
    int x = 0;
    int y = 0;
    farmCell(i, x, y);
    if (i > 0) json += ",";
    json += "{\"dataid\": \"" + std::to_string(i + 1) + "\", \"itemid\": \"" +
            std::to_string(i % 3 == 0 ? kPlot : kFence) + "\", \"iso_x\": \"" +
            std::to_string(x) + "\", \"iso_y\": \"" + std::to_string(y) +
            "\", \"state\": \"0\", \"direction\": \"0\", \"movingstate\": \"1\"}";
  }
  json += "]}}";
  CCDictionary* reply = TillKeep::TKJsonReply::parse(json);
  if (reply != nullptr) reply->retain();
  return reply;
}

void BM_VisitAnswer(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL view");
    return;
  }
  static CCDictionary* reply = neighbourWorld();
  TKGameController* controller = TKGameController::shared();
  for (auto _ : state) {
    engine2d::CCPoolManager::sharedPoolManager()->push();
    controller->setLoadingWorld(true);
    controller->_visitNeighborCB(TillKeep::TKNetResult::create(0, reply));
    state.PauseTiming();
    if (TillKeep::TKPlayer* neighbour = controller->getNeighbor()) {
      state.counters["models"] = neighbour->entityList->count();
      controller->setNeighbor(nullptr);
      neighbour->release();
    }
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    gamekit::featureCalls().clear();
    state.ResumeTiming();
  }
}

void BM_StartWorldBaseline(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL view");
    return;
  }
  static CCDictionary* reply = neighbourWorld();
  CCDictionary* data = static_cast<CCDictionary*>(reply->objectForKey("data"));
  unsigned int models = 0;
  for (auto _ : state) {
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKPlayer* own = TillKeep::TKPlayer::create();
    own->setData(data);
    own->initBuildings(data);
    models = own->entityList->count();
    state.PauseTiming();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    state.ResumeTiming();
  }
  state.counters["models"] = models;
}

}  // namespace

BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStepTileOwnerBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisitAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartWorldBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Finding the map object under a finger on a farm of 1,000 objects.
//
// getObjectByPoint: the stage's hit test of a touch end (animals, patches,
// footprints in child order, boxes near the footprint), against the
// footprint-only answer of the tile grid: the owner of the tile under the
// point (the baseline).
//
// onFingerOver: the interface layer's scan of the building layer for each
// step of a dragged cursor, against the same tile-owner lookup.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameController.h"
#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKGameUILayer.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCPoint;
using TillKeep::GridPoint;
using TillKeep::TKIsoEntity;

namespace {

const int kObjects = 1000;

struct Row : TillKeep::TKBuildingDefault {};
struct View : TKIsoEntity {};

struct Farm {
  TillKeep::TKGameScene* scene = nullptr;
  TillKeep::TKGameIsoStageLayer* stage = nullptr;
  TillKeep::TKGameUILayer* ui = nullptr;
  std::vector<CCPoint> points;  // stage points, half on objects
  std::vector<GridPoint> cells;
};

// 1,000 objects of 1 x 1 to 2 x 2 cells over the farm's land, each with its
// picture's box around its footprint, and the points the fingers touch.
Farm& farm() {
  static Farm f = [] {
    Farm made;
    bench::openOffscreenDirector();
    engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    made.scene = TillKeep::TKGameScene::create();
    made.scene->retain();
    made.stage = made.scene->getStageLayer();
    made.ui = made.scene->getUILayer();
    static Row rows[2];
    rows[0].gridWidth = rows[0].gridHeight = 1;
    rows[1].gridWidth = rows[1].gridHeight = 2;
    int placed = 0;
    for (int y = -30; y < 140 && placed < kObjects; y += 3) {
      for (int x = -28; x < 52 && placed < kObjects; x += 3) {
        auto* view = new View();
        view->init();
        view->autorelease();
        TillKeep::TKEntity* model = TillKeep::TKEntity::create();
        model->isoX = x;
        model->isoY = y;
        model->buildingRow = &rows[placed % 2];
        view->initData(model);
        view->initSkin();
        view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
        made.stage->getBuildingLayer()->addChild(view, placed % 40);
        ++placed;
        const CCPoint centre = TillKeep::TKMap::gridToOpengl(x, y) + CCPoint(0, -16);
        made.points.push_back(centre);
        made.points.push_back(centre + CCPoint(48, 0));  // between objects
        made.cells.emplace_back(x, y);
        made.cells.emplace_back(x + 2, y + 1);
      }
    }
    return made;
  }();
  return f;
}

void BM_GetObjectByPoint(benchmark::State& state) {
  Farm& f = farm();
  size_t i = 0;
  size_t found = 0;
  for (auto _ : state) {
    const CCPoint& p = f.points[i++ % f.points.size()];
    TKIsoEntity* hit = f.stage->getObjectByPoint(p.x, p.y);
    found += hit != nullptr;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetObjectByPoint);

void BM_FingerOver(benchmark::State& state) {
  Farm& f = farm();
  size_t i = 0;
  for (auto _ : state) {
    f.ui->onFingerOver(f.cells[i++ % f.cells.size()]);
  }
  f.ui->highlightedTouchEnd(GridPoint());
}
BENCHMARK(BM_FingerOver);

// The baseline: the tile under the point and its owner.
void BM_TileOwnerLookup(benchmark::State& state) {
  Farm& f = farm();
  TillKeep::TKTileManager* tiles = TillKeep::TKTileManager::shared();
  size_t i = 0;
  size_t found = 0;
  for (auto _ : state) {
    const CCPoint& p = f.points[i++ % f.points.size()];
    const GridPoint cell = TillKeep::TKMap::openGlToGrid(p);
    TillKeep::TKTile* tile = tiles->getTile(cell.x, cell.y, 1);
    TKIsoEntity* owner = tile != nullptr ? tile->getOwner() : nullptr;
    found += owner != nullptr;
    benchmark::DoNotOptimize(owner);
  }
  state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TileOwnerLookup);

}  // namespace

BENCHMARK_MAIN();

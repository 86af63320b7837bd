// The animal zone's walkers.
//
// Frames of a farm with 100 roaming zoo animals and 20 pets on the game's
// stage, one frame per iteration (the scheduler's step, which plays the
// skeletons and moves the walkers along their A* paths and starts their next
// roaming steps, the animal manager's drawing-order pass, and the drawing):
//   BM_ZooStandingStill - the same farm with every animal's skeleton and
//                         actions paused and no drawing-order pass: baseline.
//   BM_ZooRoaming       - the animals roam.
//
// Path finding for 100 animals (one path each, between walkable cells of the
// zone, the same 100 pairs every iteration) on the map's tile grid:
//   BM_PathsBreadthFirst - a plain breadth-first search over the same cells
//                          and eight neighbours: the baseline.
//   BM_PathsAstar        - the map grid's A* (TKAstar).

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPet.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKAstar.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"

using namespace engine2d;
using TillKeep::TKTile;
using TillKeep::TKTileManager;

namespace {

constexpr int kZooAnimals = 100;
constexpr int kPets = 20;
constexpr int kPaths = 100;
constexpr long long kNow = 2000000000;

// A cheap fixed sequence, the same in every run.
struct Lcg {
  unsigned int s = 12345u;
  int next() {
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 1) & 0x7fffffff);
  }
};

bool walkable(int x, int y) {
  if (!TillKeep::TKMap::isInGrid(x, y)) return false;
  TKTile* tile = TKTileManager::shared()->getTile(x, y, 1);
  return tile != nullptr && tile->getisWalkable();
}

struct Farm {
  std::vector<CCNode*> animals;
};

Farm& farm() {
  static Farm f = [] {
    Farm made;
    if (!bench::openOffscreenDirector()) return made;
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    static gamekit::ScopedDeviceTime clock(kNow);
    TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
    if (stage == nullptr) return made;
    static Lcg draws;
    TillKeep::TKIsoPet::setRandomSource([] { return draws.next(); });
    TillKeep::TKNewAnimalHouse* house = TillKeep::TKNewAnimalHouse::create();
    house->retain();
    house->itemId = 220051;
    house->dataId = 5;
    house->isoX = 13;
    house->isoY = 81;
    house->buildingRow = TillKeep::TKModelRows::building(220051);
    TillKeep::PetManger* manager = TillKeep::PetManger::shared();
    Lcg spots;
    auto freeSpot = [&spots](int& x, int& y) {
      for (int i = 0; i < 1000; ++i) {
        x = 12 + spots.next() % 40;
        y = 72 + spots.next() % 30;
        if (walkable(x, y)) return;
      }
    };
    for (int i = 0; i < kZooAnimals; ++i) {
      TillKeep::TKNewAnimal* model = TillKeep::TKNewAnimal::create();
      // Fed a moment ago and grown: they roam rather than look for food.
      model->setNewAnimal("10020:" + std::to_string(kNow - 10) + ":" + std::to_string(kNow - 20000) +
                              ":5:0:" + std::to_string(1 + i % 5),
                          i + 1, house);
      freeSpot(model->isoX, model->isoY);
      manager->getMyPetData()->addObject(model);
      TillKeep::TKIsoNewAnimal* view = TillKeep::TKIsoNewAnimal::create();
      view->initData(model);
      manager->addAnimalView(view);
      made.animals.push_back(view);
    }
    for (int i = 0; i < kPets; ++i) {
      TillKeep::TKPet* model = TillKeep::TKPet::create();
      model->setPet("10013:1000:1000", 1 + i % 3, nullptr);
      freeSpot(model->isoX, model->isoY);
      TillKeep::TKIsoPet* view = TillKeep::TKIsoPet::create();
      view->initData(model);
      manager->addAnimalView(view);
      made.animals.push_back(view);
    }
    gamekit::setViewportMap(CCSize(7971, 4412), 0.35f);
    CCNode* root = stage;
    while (root->getParent() != nullptr) root = root->getParent();
    if (auto* scene = dynamic_cast<CCScene*>(root)) {
      CCDirector::sharedDirector()->runWithScene(scene);
    }
    // The walkers go where the window looks, so that every frame draws them.
    CCDirector::sharedDirector()->drawScene();
    const CCRect seen = stage->getViewPort();
    const TillKeep::GridPoint middle = TillKeep::TKMap::openGlToGrid(
        CCPoint(seen.getMidX(), seen.getMidY()));
    // The house (the centre of the zoo animals' roaming) too.
    house->isoX = middle.x - 1;
    house->isoY = middle.y - 1;
    for (CCNode* node : made.animals) {
      auto* view = static_cast<TillKeep::TKIsoPet*>(node);
      int x = middle.x, y = middle.y;
      for (int i = 0; i < 1000; ++i) {
        x = middle.x - 8 + spots.next() % 17;
        y = middle.y - 8 + spots.next() % 17;
        if (walkable(x, y)) break;
      }
      view->stop(false);
      view->getModel()->isoX = x;
      view->getModel()->isoY = y;
      view->setPosition(TillKeep::TKMap::gridToOpengl(x, y));
      view->runFree(-1);
    }
    return made;
  }();
  return f;
}

void setPaused(CCNode* node, bool paused) {
  paused ? node->pauseSchedulerAndActions() : node->resumeSchedulerAndActions();
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    setPaused(static_cast<CCNode*>(children->objectAtIndex(i)), paused);
  }
}

void runFrames(benchmark::State& state, bool roaming) {
  Farm& f = farm();
  if (f.animals.size() != kZooAnimals + kPets) {
    state.SkipWithError("no GL view, configuration or art");
    return;
  }
  for (CCNode* animal : f.animals) setPaused(animal, !roaming);
  CCDirector* director = CCDirector::sharedDirector();
  TillKeep::PetManger* manager = TillKeep::PetManger::shared();
  std::vector<CCPoint> before;
  for (CCNode* animal : f.animals) before.push_back(animal->getPosition());
  for (auto _ : state) {
    if (roaming) manager->onEnterFrame(1.0f / 60.0f);
    director->drawScene();  // the scheduler's step, then the drawing
  }
  int moved = 0, shown = 0;
  for (size_t i = 0; i < f.animals.size(); ++i) {
    moved += f.animals[i]->getPosition().equals(before[i]) ? 0 : 1;
    shown += f.animals[i]->isVisible() ? 1 : 0;
  }
  state.counters["animals"] = static_cast<double>(f.animals.size());
  state.counters["moved"] = moved;
  state.counters["shown"] = shown;
}

void BM_ZooStandingStill(benchmark::State& state) { runFrames(state, false); }
void BM_ZooRoaming(benchmark::State& state) { runFrames(state, true); }

// -- path finding -------------------------------------------------------------------

std::vector<std::pair<int, int>>& pathEnds() {
  static std::vector<std::pair<int, int>> ends = [] {
    std::vector<std::pair<int, int>> out;
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    Lcg lcg;
    while (static_cast<int>(out.size()) < 2 * kPaths) {
      const int x = 12 + lcg.next() % 40;
      const int y = 72 + lcg.next() % 30;
      if (walkable(x, y)) out.emplace_back(x, y);
    }
    return out;
  }();
  return ends;
}

// Eight neighbours, the goal reached or the grid exhausted; the path read
// back from the parents, as the walkers need it.
int breadthFirst(int x0, int y0, int x1, int y1, std::vector<int>& parent,
                 std::vector<int>& seenAt, int stamp, std::deque<int>& queue) {
  using TillKeep::TKMap;
  const int rows = TKMap::ROWS;
  auto index = [rows](int x, int y) { return (x - TKMap::MAPTILE_MIN_X) * rows + (y - TKMap::MAPTILE_MIN_Y); };
  static const int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  queue.clear();
  const int start = index(x0, y0);
  const int goal = index(x1, y1);
  seenAt[start] = stamp;
  parent[start] = -1;
  queue.push_back(start);
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    if (at == goal) break;
    const int x = at / rows + TKMap::MAPTILE_MIN_X;
    const int y = at % rows + TKMap::MAPTILE_MIN_Y;
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1];
      if (!walkable(nx, ny)) continue;
      const int n = index(nx, ny);
      if (seenAt[n] == stamp) continue;
      seenAt[n] = stamp;
      parent[n] = at;
      queue.push_back(n);
    }
  }
  int length = 0;
  if (seenAt[goal] == stamp) {
    for (int at = goal; at != -1; at = parent[at]) ++length;
  }
  return length;
}

void BM_PathsBreadthFirst(benchmark::State& state) {
  std::vector<std::pair<int, int>>& ends = pathEnds();
  const size_t cells = static_cast<size_t>(TillKeep::TKMap::COLUMNS) * TillKeep::TKMap::ROWS;
  std::vector<int> parent(cells, -1), seenAt(cells, 0);
  std::deque<int> queue;
  int stamp = 0;
  long long steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPaths; ++i) {
      const auto& a = ends[2 * i];
      const auto& b = ends[2 * i + 1];
      steps += breadthFirst(a.first, a.second, b.first, b.second, parent, seenAt, ++stamp, queue);
    }
  }
  benchmark::DoNotOptimize(steps);
  state.counters["paths"] = kPaths;
}

void BM_PathsAstar(benchmark::State& state) {
  std::vector<std::pair<int, int>>& ends = pathEnds();
  TillKeep::TKAstar* astar = TillKeep::TKAstar::shared();
  long long steps = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    for (int i = 0; i < kPaths; ++i) {
      const auto& a = ends[2 * i];
      const auto& b = ends[2 * i + 1];
      CCArray* path = astar->findPath(a.first, a.second, b.first, b.second);
      steps += path != nullptr ? path->count() : 0;
    }
    CCPoolManager::sharedPoolManager()->pop();
  }
  benchmark::DoNotOptimize(steps);
  state.counters["paths"] = kPaths;
}

}  // namespace

BENCHMARK(BM_ZooStandingStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZooRoaming)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PathsBreadthFirst)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PathsAstar)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();

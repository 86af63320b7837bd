// Path search on the farm grid: the game's A* (reused items, 1-based heap)
// against a plain A* with std::priority_queue and per-call hash maps, same
// neighbour order, costs, estimate and 1001-cell limit.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <queue>
#include <unordered_map>
#include <vector>

#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKAstar.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTileManager.h"
#include "View/Iso/TKIsoEntity.h"

using TillKeep::TKMap;
using TillKeep::TKTileManager;

namespace {

const int kSteps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};

// g is the cost so far, h the estimate to the goal, and parent the index in `order` of the node
// this one was reached from, with -1 for the start.
struct Node {
  int x, y, g, h, parent;
};

// Plain A*: a std::priority_queue of (f, key) with lazy deletion and
// unordered_map bookkeeping made for each call.
int plainAstar(int x0, int y0, int x1, int y1) {
  // Packs a cell into one int as (x + 64) * 256 + (y + 64), so (0, 0) gives 16448; two cells share
  // a key unless y + 64 stays within 0..255.
  auto key = [](int x, int y) { return (x + 64) * 256 + (y + 64); };
  // Ten times the Manhattan distance, matching the straight step cost; from (0, 0) to (30, 30) it
  // is 10 * 60 = 600.
  auto h = [&](int x, int y) { return 10 * (std::abs(x1 - x) + std::abs(y1 - y)); };
  std::unordered_map<int, Node> open;
  std::unordered_map<int, Node> closed;
  std::vector<Node> order;
  using Entry = std::pair<int, int>;
  // A min-heap of (f, key): the smallest f comes out first, and ties go to the smaller key.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  open[key(x0, y0)] = Node{x0, y0, 0, h(x0, y0), -1};
  heap.push({h(x0, y0), key(x0, y0)});
  TKTileManager* tiles = TKTileManager::shared();
  int found = -1;
  while (!heap.empty()) {
    Entry top = heap.top();
    heap.pop();
    auto it = open.find(top.second);
    // Lazy deletion: an entry whose cell has left the open map, or whose f no longer equals the
    // open node's g + h because a cheaper route was found, is skipped.
    if (it == open.end() || it->second.g + it->second.h != top.first) continue;
    Node cur = it->second;
    open.erase(it);
    closed[top.second] = cur;
    // `order` holds closed nodes in closing order; parents index into it, so it is only appended
    // to.
    order.push_back(cur);
    if (cur.x == x1 && cur.y == y1) {
      found = static_cast<int>(order.size()) - 1;
      break;
    }
    for (const auto& s : kSteps) {
      int nx = cur.x + s[0], ny = cur.y + s[1];
      // Only cells inside the grid whose layer-1 tile is walkable are expanded.
      if (!TKMap::isInGrid(nx, ny) || !tiles->getTile(nx, ny, 1)->getisWalkable()) continue;
      int k = key(nx, ny);
      if (closed.count(k)) continue;
      int g = cur.g + ((s[0] != 0 && s[1] != 0) ? 14 : 10);
      auto o = open.find(k);
      if (o == open.end() || g < o->second.g) {
        // The parent is `cur`, which was pushed last, so its index is order.size() - 1.
        open[k] = Node{nx, ny, g, h(nx, ny), static_cast<int>(order.size()) - 1};
        heap.push({g + h(nx, ny), k});
      }
    }
    // The search stops once 1001 cells are closed, the same limit the game's search uses.
    if (order.size() > 1000) break;
  }
  // If the goal was not reached, the path ends at the closed node with the smallest estimate; the
  // strict < keeps the earliest one on ties.
  if (found < 0) {
    found = 0;
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i].h < order[static_cast<size_t>(found)].h) found = static_cast<int>(i);
  }
  int length = 0;
  // Counts the nodes from `found` back to the start, both ends included, so a straight 99-step
  // walk gives 100.
  for (int i = found; i >= 0; i = order[static_cast<size_t>(i)].parent) ++length;
  return length;
}

// Gives the ring's model a building row that has only its base type set.
struct CodeRow : TillKeep::TKBuildingDefault {};

// A ring of buildings around (30, 30): the goal is unreachable, so both
// searches stop after 1001 closed cells.
void buildRing() {
  // The ring is built once per process and shared by both unreachable benchmarks.
  static bool built = false;
  if (built) return;
  built = true;
  auto* view = new TillKeep::TKIsoEntity();
  TillKeep::TKEntity* model = TillKeep::TKEntity::create();
  model->retain();
  auto* row = new CodeRow();
  row->baseType = "house";
  model->buildingRow = row;
  view->initData(model);
  // Rows 28 and 32 (x 28..32) and columns 28 and 32 (y 29..31) make 16 cells around the 3 x 3
  // block that holds (30, 30).
  for (int x = 28; x <= 32; ++x) {
    TKTileManager::shared()->getTile(x, 28, 1)->setOwner(view);
    TKTileManager::shared()->getTile(x, 32, 1)->setOwner(view);
  }
  for (int y = 29; y <= 31; ++y) {
    TKTileManager::shared()->getTile(28, y, 1)->setOwner(view);
    TKTileManager::shared()->getTile(32, y, 1)->setOwner(view);
  }
}

void BM_Astar_Unreachable(benchmark::State& state) {
  buildRing();
  engine2d::CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    benchmark::DoNotOptimize(TillKeep::TKAstar::shared()->findPath(0, 0, 30, 30));
    // Empties the current release pool on each pass, so objects autoreleased during a search are
    // freed inside the loop instead of piling up until the pop.
    engine2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_Astar_Unreachable);

void BM_PlainAstar_Unreachable(benchmark::State& state) {
  buildRing();
  for (auto _ : state) benchmark::DoNotOptimize(plainAstar(0, 0, 30, 30));
}
BENCHMARK(BM_PlainAstar_Unreachable);

// 100 cells: a straight walk of 99 steps along a row of open ground.
void BM_Astar_Path100(benchmark::State& state) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    // From (-25, 40) to (74, 40) is 99 steps along y = 40, so any other count than 100 cells marks
    // the run as failed.
    engine2d::CCArray* path = TillKeep::TKAstar::shared()->findPath(-25, 40, 74, 40);
    if (path == nullptr || path->count() != 100) state.SkipWithError("unexpected path");
    engine2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_Astar_Path100);

void BM_PlainAstar_Path100(benchmark::State& state) {
  // No release pool is pushed here, since plainAstar keeps everything in std containers.
  for (auto _ : state) benchmark::DoNotOptimize(plainAstar(-25, 40, 74, 40));
}
BENCHMARK(BM_PlainAstar_Path100);

}  // namespace

BENCHMARK_MAIN();

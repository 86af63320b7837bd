// Drawing order of the farm's building layer.
//
// Full sort: TKLayerUtil::renderScene(layer) over farms of 200, 1,000 and
// 3,000 views against std::sort of the same views by (x + y, x) of their
// footprints, the cheap order a depth sort could be replaced by. Both read
// every footprint through the view and give each view its number; on an
// unchanged farm neither sets a z-order, so the figures compare the ordering
// itself. The pairwise rule as first written (behind lists of every pair in
// ordered maps, a recursive walk) is timed too, to show what the index saves.
// Single-object pass: renderScene(layer, view) on the 3,000-view farm
// against one binary search in 3,000 sorted keys. An unlucky row of 3,001
// views (see BM_DepthSortUnluckyRow) shows the sort stays far from
// quadratic where the lists of views behind would be long.
//
// The farms: buildings of 1 x 1 to 4 x 4 cells placed without overlap at
// random on a square grid about twice their total area, in random child
// order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/TKLayerUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCNode;
using TillKeep::TKEntity;
using TillKeep::TKIsoEntity;
using TillKeep::TKRect;

namespace {

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<database>
  <Group name="Building"/>
  <Building id="1" name="a" type="decoration" grid="1,1"/>
  <Building id="2" name="b" type="decoration" grid="2,2"/>
  <Building id="3" name="c" type="decoration" grid="3,2"/>
  <Building id="4" name="d" type="decoration" grid="4,4"/>
</database>
)";

class View : public TKIsoEntity {
 public:
  static View* create() {
    auto* view = new View();
    view->init();
    view->autorelease();
    return view;
  }
};

void loadRows() {
  static bool loaded = [] {
    gamekit::useGameResources();
    const std::string dir = gamekit::makeTempDir();
    std::ofstream(dir + "database.local.xml") << kDocument;
    engine2d::CCFileUtilsLinux::setResourceRoot(dir);
    TillKeep::TKDatabaseDefault::shared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
    return true;
  }();
  (void)loaded;
}

// A farm of `count` views (retained layer, kept for the run).
engine2d::CCLayer* farm(int count, unsigned seed) {
  loadRows();
  engine2d::CCLayer* layer = engine2d::CCLayer::create();
  layer->retain();
  std::mt19937 random(seed);
  const int sizes[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}};
  const int side = static_cast<int>(std::sqrt(count * 2 * 5.0)) + 4;
  std::vector<char> used(static_cast<size_t>(side) * side, 0);
  int made = 0;
  while (made < count) {
    const int kind = static_cast<int>(random() % 4);
    const int w = sizes[kind][0], h = sizes[kind][1];
    const int x = static_cast<int>(random() % (side - w)), y = static_cast<int>(random() % (side - h));
    bool free = true;
    for (int i = 0; i < w && free; ++i)
      for (int j = 0; j < h && free; ++j) free = used[(x + i) * side + y + j] == 0;
    if (!free) continue;
    for (int i = 0; i < w; ++i)
      for (int j = 0; j < h; ++j) used[(x + i) * side + y + j] = 1;
    View* view = View::create();
    TKEntity* model = TKEntity::create();
    model->isoX = x;
    model->isoY = y;
    model->buildingRow = TillKeep::TKModelRows::building(kind + 1);
    view->initData(model);
    const engine2d::CCPoint p = TillKeep::TKMap::gridToOpengl(x, y);
    view->setPosition(p);
    view->setDisplayContentRect(engine2d::CCRect(p.x, p.y, 64.0f * w, 48.0f * h));
    layer->addChild(view);
    ++made;
  }
  return layer;
}

engine2d::CCLayer* sharedFarm(int count) {
  static std::map<int, engine2d::CCLayer*> farms;
  auto it = farms.find(count);
  if (it == farms.end()) it = farms.emplace(count, farm(count, 1000u + count)).first;
  return it->second;
}

// A second farm with the same footprints for the baseline, so that the two
// orders never overwrite each other's numbers.
engine2d::CCLayer* baselineFarm(int count) {
  static std::map<int, engine2d::CCLayer*> farms;
  auto it = farms.find(count);
  if (it == farms.end()) it = farms.emplace(count, farm(count, 1000u + count)).first;
  return it->second;
}

void BM_DepthSort(benchmark::State& state) {
  engine2d::CCLayer* layer = sharedFarm(static_cast<int>(state.range(0)));
  TillKeep::TKLayerUtil::shared()->renderScene(layer);
  for (auto _ : state) {
    TillKeep::TKLayerUtil::shared()->renderScene(layer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DepthSort)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

struct Keyed {
  int sum;
  int x;
  CCNode* node;
};

void sortByKey(CCNode* layer, std::vector<Keyed>& keyed) {
  keyed.clear();
  engine2d::CCArray* children = layer->getChildren();
  for (unsigned int i = 0; i < children->count(); ++i) {
    auto* view = static_cast<TKIsoEntity*>(children->objectAtIndex(i));
    TKRect r;
    view->getIsoRect(r);
    keyed.push_back(Keyed{r.x + r.y, r.x, view});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.sum != b.sum ? a.sum < b.sum : a.x < b.x;
  });
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (keyed[i].node->getZOrder() != static_cast<int>(i)) {
      keyed[i].node->setZOrder(static_cast<int>(i));
      keyed[i].node->setOrderOfArrival(static_cast<unsigned int>(i));
    }
  }
}

void BM_StdSortBaseline(benchmark::State& state) {
  engine2d::CCLayer* layer = baselineFarm(static_cast<int>(state.range(0)));
  std::vector<Keyed> keyed;
  sortByKey(layer, keyed);
  for (auto _ : state) {
    sortByKey(layer, keyed);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortBaseline)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The rule as first written, for scale.
void pairwise(CCNode* layer) {
  engine2d::CCArray* children = layer->getChildren();
  const int n = static_cast<int>(children->count());
  std::vector<TKRect> rects(n);
  std::vector<CCNode*> nodes(n);
  for (int i = 0; i < n; ++i) {
    nodes[i] = static_cast<CCNode*>(children->objectAtIndex(i));
    static_cast<TKIsoEntity*>(nodes[i])->getIsoRect(rects[i]);
  }
  std::map<CCNode*, std::vector<CCNode*>> behind;
  std::map<CCNode*, int> index;
  for (int i = 0; i < n; ++i) index[nodes[i]] = i;
  for (int i = n - 1; i >= 0; --i) {
    std::vector<CCNode*>& list = behind[nodes[i]];
    for (int j = n - 1; j >= 0; --j) {
      if (j != i && rects[j].x < rects[i].x + rects[i].width &&
          rects[j].y < rects[i].y + rects[i].height) {
        list.push_back(nodes[j]);
      }
    }
  }
  std::set<CCNode*> visited;
  int next = 0;
  std::function<void(CCNode*)> place = [&](CCNode* e) {
    visited.insert(e);
    for (CCNode* j : behind[e]) {
      if (visited.count(j) == 0) place(j);
    }
    if (e->getZOrder() != next) e->setZOrder(next);
    ++next;
  };
  for (CCNode* c : nodes) {
    if (visited.count(c) == 0) place(c);
  }
}

void BM_PairwiseRule(benchmark::State& state) {
  engine2d::CCLayer* layer = sharedFarm(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pairwise(layer);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PairwiseRule)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A row of 1 x 1 views entered front first, then from the back forwards:
// every view the walk enters has the rest of the row behind it, the case
// where listing what lies behind would be quadratic.
void BM_DepthSortUnluckyRow(benchmark::State& state) {
  static engine2d::CCLayer* layer = [] {
    loadRows();
    engine2d::CCLayer* made = engine2d::CCLayer::create();
    made->retain();
    const int n = 3000;
    auto add = [made](int i) {
      View* view = View::create();
      TKEntity* model = TKEntity::create();
      model->isoX = i;
      model->isoY = i;
      model->buildingRow = TillKeep::TKModelRows::building(1);
      view->initData(model);
      made->addChild(view);
    };
    add(n);
    for (int i = 0; i < n; ++i) add(i);
    return made;
  }();
  for (auto _ : state) {
    TillKeep::TKLayerUtil::shared()->renderScene(layer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DepthSortUnluckyRow)->Unit(benchmark::kMicrosecond);

void BM_SingleObjectPass(benchmark::State& state) {
  engine2d::CCLayer* layer = sharedFarm(3000);
  TillKeep::TKLayerUtil::shared()->renderScene(layer);
  auto* view = static_cast<TKIsoEntity*>(layer->getChildren()->objectAtIndex(1500));
  TillKeep::TKLayerUtil::shared()->renderScene(layer, view);
  for (auto _ : state) {
    TillKeep::TKLayerUtil::shared()->renderScene(layer, view);
    benchmark::ClobberMemory();
  }
  // Leave the farm in its full-sort order for the other benchmarks.
  TillKeep::TKLayerUtil::shared()->renderScene(layer);
}
BENCHMARK(BM_SingleObjectPass)->Unit(benchmark::kMicrosecond);

void BM_BinarySearchBaseline(benchmark::State& state) {
  std::vector<int> keys(3000);
  for (int i = 0; i < 3000; ++i) keys[i] = i * 3;
  int probe = 0;
  for (auto _ : state) {
    auto it = std::lower_bound(keys.begin(), keys.end(), (probe * 7919) % 9000);
    benchmark::DoNotOptimize(it);
    ++probe;
  }
}
BENCHMARK(BM_BinarySearchBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

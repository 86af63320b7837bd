// Workshop queue bookkeeping on the one-second tick.
//
// Tick: onGameTick of 10 workshop views, each with five products queued on
// the game clock (none due yet, the steady state of a farm at work): the
// time left of the first product from its row, the model's state, the
// pile's pulse count. Baseline: a plain loop over the same 10 workshops' end
// times held in a vector, comparing each first end time with the clock.

#include <benchmark/benchmark.h>

#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKWorkshop.h"
#include "Util/CommUtil.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

namespace {

constexpr int kWorkshops = 10;
constexpr int kQueued = 5;
constexpr int kTicks = 1000;  // ticks per iteration

std::vector<TillKeep::TKIsoWorkshop*>& views() {
  static std::vector<TillKeep::TKIsoWorkshop*> made = [] {
    gamekit::useGameResources();
    TillKeep::TKGameObjectManager::shared()->reset();
    std::vector<TillKeep::TKIsoWorkshop*> list;
    const int now = TillKeep::CommUtil::getCurrentTime();
    for (int i = 0; i < kWorkshops; ++i) {
      TillKeep::TKWorkshop* model = TillKeep::TKWorkshop::create();
      model->itemId = 230013;
      model->dataId = i + 1;
      model->level = 1;
      model->lv = 1;
      model->grids = kQueued;
      model->placeTime = 1;
      model->buildingRow = TillKeep::TKModelRows::building(230013);
      model->workshopRow = model->buildingRow;
      for (int k = 0; k < kQueued; ++k) {
        TillKeep::TKEntity::ProducingInfo info;
        info.itemIdText = "334005";
        info.time = now + 3600 + 120 * k;  // due in an hour and later
        model->producingList->push_back(info);
      }
      TillKeep::TKIsoWorkshop* view = TillKeep::TKIsoWorkshop::create();
      view->initData(model);
      model->setState();
      view->retain();
      list.push_back(view);
    }
    return list;
  }();
  return made;
}

void BM_WorkshopTick_Views(benchmark::State& state) {
  std::vector<TillKeep::TKIsoWorkshop*>& list = views();
  for (auto _ : state) {
    for (int t = 0; t < kTicks; ++t) {
      for (TillKeep::TKIsoWorkshop* view : list) view->onGameTick();
    }
  }
  int queued = 0;
  for (TillKeep::TKIsoWorkshop* view : list) {
    queued += static_cast<int>(view->getModel()->producingList->size());
  }
  state.counters["queued"] = queued;  // nothing ripened: 50
  state.counters["workshop_ticks"] = benchmark::Counter(
      static_cast<double>(kWorkshops * kTicks), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WorkshopTick_PlainEndTimes(benchmark::State& state) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  std::vector<std::vector<int>> ends(kWorkshops);
  for (auto& queue : ends) {
    for (int k = 0; k < kQueued; ++k) queue.push_back(now + 3600 + 120 * (k + 1));
  }
  int ripe = 0;
  for (auto _ : state) {
    for (int t = 0; t < kTicks; ++t) {
      const int clock = TillKeep::CommUtil::getCurrentTime();
      for (auto& queue : ends) {
        if (!queue.empty() && queue.front() <= clock) {
          queue.erase(queue.begin());
          ++ripe;
        }
      }
      benchmark::DoNotOptimize(ripe);
    }
  }
  state.counters["workshop_ticks"] = benchmark::Counter(
      static_cast<double>(kWorkshops * kTicks), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_WorkshopTick_Views)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkshopTick_PlainEndTimes)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

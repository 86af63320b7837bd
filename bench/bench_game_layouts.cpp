// Building a 50-node dialog layout (tests/data/ui/ui_bench_50.ccbi: labels,
// sheet sprites, colour layers) for an owner:
//   BM_ReadCachedLayout   - readCCBFile: the layout's bytes come from the
//                           process-lifetime cache (what every dialog does
//                           after its first show).
//   BM_ReadUncachedLayout - the baseline: the same read with the bytes taken
//                           from storage every time (resolve, read, copy),
//                           then parsed by a reader over the same library.
//   BM_LayoutBytesCached / BM_LayoutBytesFromStorage - the bytes alone: the
//                           cache look-up against resolving and reading the
//                           file.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKCCBDataManager.h"
#include "Ext/TKCCBHelper.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

const char* const kLayout = "ui_bench_50.ccbi";

// An owner that binds nothing.
class Owner : public TillKeep::GameUIFactory {};

Owner* setUp() {
  static Owner* owner = [] {
    if (!bench::openOffscreenDirector()) return static_cast<Owner*>(nullptr);
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.rfind('/')) + "/../tests/data/ui/";
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir});
    Owner* o = new Owner();
    // Warm up: the sheet, the font and the glyph caches load once here.
    CCPoolManager::sharedPoolManager()->push();
    TillKeep::readCCBFile(kLayout, o);
    CCPoolManager::sharedPoolManager()->pop();
    return o;
  }();
  return owner;
}

void BM_ReadCachedLayout(benchmark::State& state) {
  Owner* owner = setUp();
  if (owner == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    CCNode* root = TillKeep::readCCBFile(kLayout, owner);
    if (root == nullptr || root->getChildrenCount() != 49) {
      state.SkipWithError(root == nullptr ? "layout not read" : "wrong layout");
      break;
    }
    benchmark::DoNotOptimize(root);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ReadCachedLayout)->Unit(benchmark::kMicrosecond);

void BM_ReadUncachedLayout(benchmark::State& state) {
  Owner* owner = setUp();
  if (owner == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKCCBDataManager* files = TillKeep::TKCCBDataManager::shared();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    CCData* data = files->readCCBIData(kLayout);
    CCBReader* reader = new CCBReader(TillKeep::getSharedCCNodeLoaderLibrary());
    CCNode* root =
        reader->readNodeGraphFromData(data, owner, CCDirector::sharedDirector()->getWinSize());
    reader->release();
    data->release();
    if (root == nullptr || root->getChildrenCount() != 49) {
      state.SkipWithError(root == nullptr ? "layout not read" : "wrong layout");
      break;
    }
    benchmark::DoNotOptimize(root);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ReadUncachedLayout)->Unit(benchmark::kMicrosecond);

void BM_LayoutBytesCached(benchmark::State& state) {
  if (setUp() == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKCCBDataManager* files = TillKeep::TKCCBDataManager::shared();
  for (auto _ : state) benchmark::DoNotOptimize(files->getCCBData(kLayout));
}
BENCHMARK(BM_LayoutBytesCached);

void BM_LayoutBytesFromStorage(benchmark::State& state) {
  if (setUp() == nullptr) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKCCBDataManager* files = TillKeep::TKCCBDataManager::shared();
  for (auto _ : state) {
    CCData* data = files->readCCBIData(kLayout);
    benchmark::DoNotOptimize(data->getBytes());
    data->release();
  }
}
BENCHMARK(BM_LayoutBytesFromStorage);

}  // namespace

BENCHMARK_MAIN();

// 200 skeletons of 20 bones, one frame each per iteration:
//   BM_RuntimeUpdate - the runtime's own update (advance, animation state,
//                      world transform): the baseline.
//   BM_GameUpdate    - the game skeleton's update: the same plus the start
//                      delay check and the bone extent.
// Both count heap allocations per frame with a counting operator new; after
// the first frame there must be none (the run reports an error otherwise).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "View/Widget/TKSkeletonAnimation.h"
#include "engine2d.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Not inlined: GCC would otherwise pair the inlined malloc and free across
// the replacement and warn about a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine2d;

namespace {

constexpr int kSkeletons = 200;
constexpr float kFrame = 1.0f / 60;

std::vector<TillKeep::TKSkeletonAnimation*>& skeletons() {
  static std::vector<TillKeep::TKSkeletonAnimation*> all = [] {
    std::vector<TillKeep::TKSkeletonAnimation*> list;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) return list;
    view->setFrameSize(480, 320);
    view->makeCurrent();
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.rfind('/')) + "/../tests/data/skeletons/";
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir});
    for (int i = 0; i < kSkeletons; ++i) {
      auto* s = new TillKeep::TKSkeletonAnimation("Bench20.json", "Bench20.atlas", 1.0f);
      if (s->skeleton == nullptr || s->skeleton->boneCount != 20) return list;
      s->setAnimation(0, "Run", true);
      s->update(kFrame * static_cast<float>(i % 60));  // spread the poses
      list.push_back(s);
    }
    return list;
  }();
  return all;
}

template <class Update>
void runFrames(benchmark::State& state, Update update) {
  auto& all = skeletons();
  if (all.size() != kSkeletons) {
    state.SkipWithError("skeleton fixtures not found");
    return;
  }
  for (auto* s : all) update(s);  // warm-up frame
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load();
    for (auto* s : all) update(s);
    allocations += g_allocations.load() - before;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) state.SkipWithError("the per-frame update allocated");
}

void BM_RuntimeUpdate(benchmark::State& state) {
  runFrames(state, [](TillKeep::TKSkeletonAnimation* s) {
    s->spine::CCSkeletonAnimation::update(kFrame);
  });
}
BENCHMARK(BM_RuntimeUpdate)->Unit(benchmark::kMicrosecond);

void BM_GameUpdate(benchmark::State& state) {
  runFrames(state, [](TillKeep::TKSkeletonAnimation* s) { s->update(kFrame); });
}
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

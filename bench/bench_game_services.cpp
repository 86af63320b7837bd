// The game's notification services against their baselines:
//   - a post on the safe centre (name-keyed multimap) against the engine's
//     notification centre (one list scanned per post), both holding 200
//     names with 5 observers each;
//   - draining 1,000 queued notifications (with and without the 1,000 posts
//     that fill the queue) against posting the same 1,000 directly on the
//     safe centre;
//   - a text with two placeholders filled against the raw text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "engine2d.h"

USING_NS_CC;
using engine2d::extension::CCSafeNotificationCenter;

namespace {

// 200 names with 5 observers each gives 1,000 registrations per centre.
constexpr int kNames = 200;
constexpr int kObserversPerName = 5;

class Sink : public CCObject {
 public:
  // Incrementing a counter keeps the observer's own work negligible, so the timing is dominated by
  // dispatch.
  void onPost(CCObject*) { ++count; }
  long count = 0;
};

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (int i = 0; i < kNames; ++i) out.push_back("MBenchNotification" + std::to_string(i));
  return out;
}

void BM_EngineCenterPost(benchmark::State& state) {
  // A local engine centre of its own, so its observers never mix with any shared one.
  CCNotificationCenter center;
  std::vector<std::string> all = names();
  // Sized up front, so the sink addresses stay stable while they are registered.
  std::vector<Sink> sinks(kNames * kObserversPerName);
  for (int n = 0; n < kNames; ++n)
    for (int o = 0; o < kObserversPerName; ++o)
      center.addObserver(&sinks[n * kObserversPerName + o], callfuncO_selector(Sink::onPost),
                         all[n].c_str(), nullptr);
  int i = 0;
  for (auto _ : state) {
    center.postNotification(all[i].c_str(), nullptr);
    // 37 shares no factor with 200, so the index visits all 200 names before repeating: 0, 37, 74
    // and so on.
    i = (i + 37) % kNames;
  }
  for (Sink& s : sinks) center.removeAllObservers(&s);
}
BENCHMARK(BM_EngineCenterPost);

void BM_SafeCenterPost(benchmark::State& state) {
  // This is the shared centre, so every observer added here is removed after the loop and later
  // benchmarks do not see them.
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  std::vector<std::string> all = names();
  std::vector<Sink> sinks(kNames * kObserversPerName);
  for (int n = 0; n < kNames; ++n)
    for (int o = 0; o < kObserversPerName; ++o)
      center->addObserver(&sinks[n * kObserversPerName + o], callfuncO_selector(Sink::onPost),
                          all[n].c_str(), nullptr);
  int i = 0;
  for (auto _ : state) {
    center->postNotification(all[i].c_str(), nullptr);
    i = (i + 37) % kNames;
  }
  for (Sink& s : sinks) center->removeAllObservers(&s);
}
BENCHMARK(BM_SafeCenterPost);

constexpr int kPosts = 1000;

void BM_DirectPosts1000(benchmark::State& state) {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  Sink sink;
  center->addObserver(&sink, callfuncO_selector(Sink::onPost), "MBenchQueued", nullptr);
  // One payload serves all posts and is released once at the end.
  CCObject* payload = new CCObject();
  for (auto _ : state) {
    for (int i = 0; i < kPosts; ++i) center->postNotification("MBenchQueued", payload);
  }
  payload->release();
  center->removeAllObservers(&sink);
}
BENCHMARK(BM_DirectPosts1000);

void BM_QueuedPostsAndDrain1000(benchmark::State& state) {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  TillKeep::CCNotificationQueueTS* queue = TillKeep::CCNotificationQueueTS::shared();
  Sink sink;
  center->addObserver(&sink, callfuncO_selector(Sink::onPost), "MBenchQueued", nullptr);
  CCObject* payload = new CCObject();
  for (auto _ : state) {
    for (int i = 0; i < kPosts; ++i) queue->postNotification("MBenchQueued", payload);
    // Each iteration drains everything it queued, so the queue does not grow across iterations.
    queue->postNotifications(0.0f);
  }
  payload->release();
  center->removeAllObservers(&sink);
}
BENCHMARK(BM_QueuedPostsAndDrain1000);

// The drain alone: the 1,000 posts are made outside the measured time.
void BM_QueueDrainOnly1000(benchmark::State& state) {
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  TillKeep::CCNotificationQueueTS* queue = TillKeep::CCNotificationQueueTS::shared();
  Sink sink;
  center->addObserver(&sink, callfuncO_selector(Sink::onPost), "MBenchQueued", nullptr);
  CCObject* payload = new CCObject();
  for (auto _ : state) {
    // Filling the queue happens with timing paused; only the drain is measured.
    state.PauseTiming();
    for (int i = 0; i < kPosts; ++i) queue->postNotification("MBenchQueued", payload);
    state.ResumeTiming();
    queue->postNotifications(0.0f);
  }
  payload->release();
  center->removeAllObservers(&sink);
}
BENCHMARK(BM_QueueDrainOnly1000);

void BM_RawText(benchmark::State& state) {
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  // Uses the same key as the placeholder benchmark, so the difference between the two is the
  // filling of the placeholders.
  for (auto _ : state) benchmark::DoNotOptimize(loc->getRawText("bench_missing_key_{0}_{1}"));
}
BENCHMARK(BM_RawText);

void BM_TextTwoPlaceholders(benchmark::State& state) {
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  for (auto _ : state)
    benchmark::DoNotOptimize(loc->getText("bench_missing_key_{0}_{1}", "Ann", "12", nullptr));
}
BENCHMARK(BM_TextTwoPlaceholders);

}  // namespace

BENCHMARK_MAIN();

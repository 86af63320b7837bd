// Object model and container costs against the standard library doing the
// same work by hand. Each pair runs in the same process; compare the times.
//
//   BM_AutoreleaseAndDrain  vs BM_NewDelete            (lower bound)
//   BM_CCArrayAppend        vs BM_VectorAppendRetain
//   BM_CCArrayIndex         vs BM_VectorIndex
//   BM_CCArrayRemoveLast    vs BM_VectorPopRelease
//   BM_CCDictionaryLookup   vs BM_UnorderedMapLookup
//   BM_CCDictionaryInsert   vs BM_UnorderedMapInsert

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine2d.h"

using namespace engine2d;

namespace {

// Object count for the pool and array pairs, handed to each through Arg as state.range(0).
constexpr int kObjects = 100000;
// Dictionary and map size; the dictionary benchmarks read these constants directly instead of
// taking an Arg.
constexpr int kKeys = 10000;
// Lookups per timed iteration, drawn at random from the kKeys keys.
constexpr int kLookups = 1000000;

// Pushes a release pool only when none is current, so the autorelease calls below have one to
// join; a second call pushes nothing.
void ensurePool() {
  if (CCPoolManager::sharedPoolManager()->getCurReleasePool() == nullptr) {
    CCPoolManager::sharedPoolManager()->push();
  }
}

// --- autorelease pool ------------------------------------------------------

void BM_AutoreleaseAndDrain(benchmark::State& state) {
  ensurePool();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      CCObject* o = new CCObject();
      o->autorelease();
    }
    CCPoolManager::sharedPoolManager()->pop();  // the end of a frame
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AutoreleaseAndDrain)->Arg(kObjects)->Unit(benchmark::kMillisecond);

void BM_NewDelete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Allocated once outside the timed loop, so only the new and delete pairs are measured.
  std::vector<CCObject*> objs(static_cast<size_t>(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) objs[static_cast<size_t>(i)] = new CCObject();
    // Deletes newest first, the same reverse order the vector loops below use for their releases.
    for (int i = n; i > 0; --i) delete objs[static_cast<size_t>(i - 1)];
    // Keeps the compiler from treating the allocations as dead and removing them.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NewDelete)->Arg(kObjects)->Unit(benchmark::kMillisecond);

// --- array -----------------------------------------------------------------

std::vector<CCObject*> makeObjects(int n) {
  std::vector<CCObject*> v;
  v.reserve(static_cast<size_t>(n));
  // Each object carries the reference taken by new; releaseAll gives it back, so every benchmark
  // using these must call it at the end.
  for (int i = 0; i < n; ++i) v.push_back(new CCObject());
  return v;
}
void releaseAll(std::vector<CCObject*>& v) {
  for (CCObject* o : v) o->release();
  v.clear();
}

void BM_CCArrayAppend(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CCArray* a = new CCArray();
    for (CCObject* o : objs) a->addObject(o);
    // Marks the array's item storage as used so the appends are not optimised away.
    benchmark::DoNotOptimize(a->data->items);
    a->release();  // releases every element
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  releaseAll(objs);
}
BENCHMARK(BM_CCArrayAppend)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_VectorAppendRetain(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Built fresh each iteration, like the CCArray, so its growth reallocations are timed too.
    std::vector<CCObject*> v;
    for (CCObject* o : objs) {
      // Retained by hand to do the same reference work the array does per element, then released
      // newest first below.
      o->retain();
      v.push_back(o);
    }
    benchmark::DoNotOptimize(v.data());
    for (size_t i = v.size(); i > 0; --i) v[i - 1]->release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  releaseAll(objs);
}
BENCHMARK(BM_VectorAppendRetain)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_CCArrayIndex(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  CCArray* a = new CCArray();
  for (CCObject* o : objs) a->addObject(o);
  for (auto _ : state) {
    // Unsigned, so the sum of ids wraps instead of overflowing; only its being used matters.
    unsigned int sum = 0;
    // Count read once, so the inner loop times objectAtIndex and the id read alone.
    const unsigned int n = a->count();
    for (unsigned int i = 0; i < n; ++i) sum += a->objectAtIndex(i)->m_uID;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  a->release();
  releaseAll(objs);
}
BENCHMARK(BM_CCArrayIndex)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_VectorIndex(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  // Copies the pointers without retaining; objs keeps the only reference and releaseAll ends it.
  std::vector<CCObject*> v(objs.begin(), objs.end());
  for (auto _ : state) {
    unsigned int sum = 0;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) sum += v[i]->m_uID;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  releaseAll(objs);
}
BENCHMARK(BM_VectorIndex)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_CCArrayRemoveLast(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  // Sized for every object up front and kept across iterations; this retain pairs with the release
  // after the loop.
  CCArray* a = CCArray::createWithCapacity(static_cast<unsigned int>(objs.size()));
  a->retain();
  for (auto _ : state) {
    // Each pass leaves the array empty, so it is refilled with timing paused and only the removals
    // are measured.
    state.PauseTiming();
    for (CCObject* o : objs) a->addObject(o);
    state.ResumeTiming();
    while (a->count() > 0) a->removeLastObject();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  a->release();
  releaseAll(objs);
}
BENCHMARK(BM_CCArrayRemoveLast)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_VectorPopRelease(benchmark::State& state) {
  auto objs = makeObjects(static_cast<int>(state.range(0)));
  std::vector<CCObject*> v;
  // Reserved once so the untimed refills never reallocate, matching the pre-sized array.
  v.reserve(objs.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (CCObject* o : objs) {
      // Takes the reference the array version holds for each element; the pops below give it back.
      o->retain();
      v.push_back(o);
    }
    state.ResumeTiming();
    while (!v.empty()) {
      v.back()->release();
      v.pop_back();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  releaseAll(objs);
}
BENCHMARK(BM_VectorPopRelease)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

// --- dictionary ------------------------------------------------------------

std::vector<std::string> makeKeys(int n) {
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(n));
  // Multiplying by 7919 keeps the keys distinct and uneven in length: i = 2 gives
  // textures/sheet_15838.png.
  for (int i = 0; i < n; ++i) keys.push_back("textures/sheet_" + std::to_string(i * 7919) + ".png");
  return keys;
}

// Returns n pointers into keys chosen with a fixed seed, so both lookup benchmarks walk the same
// sequence; keys must outlive the result and must not be empty, since the upper bound is size() -
// 1.
std::vector<const std::string*> lookupOrder(const std::vector<std::string>& keys, int n) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
  std::vector<const std::string*> order;
  order.reserve(static_cast<size_t>(n));
  // Pointers avoid copying strings, keeping the timed loop to hashing and comparing.
  for (int i = 0; i < n; ++i) order.push_back(&keys[pick(rng)]);
  return order;
}

void BM_CCDictionaryLookup(benchmark::State& state) {
  auto keys = makeKeys(kKeys);
  auto order = lookupOrder(keys, kLookups);
  CCDictionary* d = new CCDictionary();
  std::vector<CCObject*> objs = makeObjects(kKeys);
  for (int i = 0; i < kKeys; ++i)
    d->setObject(objs[static_cast<size_t>(i)], keys[static_cast<size_t>(i)]);
  for (auto _ : state) {
    unsigned int sum = 0;
    // Every key in order was inserted, so objectForKey is dereferenced without a null check.
    for (const std::string* k : order) sum += d->objectForKey(*k)->m_uID;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
  d->release();
  releaseAll(objs);
}
BENCHMARK(BM_CCDictionaryLookup)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapLookup(benchmark::State& state) {
  auto keys = makeKeys(kKeys);
  auto order = lookupOrder(keys, kLookups);
  std::unordered_map<std::string, CCObject*> m;
  std::vector<CCObject*> objs = makeObjects(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    // Retained so the map owns a reference per entry like the dictionary; given back after the
    // timed loop.
    objs[static_cast<size_t>(i)]->retain();
    m.emplace(keys[static_cast<size_t>(i)], objs[static_cast<size_t>(i)]);
  }
  for (auto _ : state) {
    unsigned int sum = 0;
    for (const std::string* k : order) sum += m.find(*k)->second->m_uID;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
  for (auto& kv : m) kv.second->release();
  releaseAll(objs);
}
BENCHMARK(BM_UnorderedMapLookup)->Unit(benchmark::kMillisecond);

void BM_CCDictionaryInsert(benchmark::State& state) {
  auto keys = makeKeys(kKeys);
  std::vector<CCObject*> objs = makeObjects(kKeys);
  for (auto _ : state) {
    CCDictionary* d = new CCDictionary();
    for (int i = 0; i < kKeys; ++i)
      d->setObject(objs[static_cast<size_t>(i)], keys[static_cast<size_t>(i)]);
    // Releasing the dictionary each pass stands for the map version's explicit releases of every
    // entry.
    d->release();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  releaseAll(objs);
}
BENCHMARK(BM_CCDictionaryInsert)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapInsert(benchmark::State& state) {
  auto keys = makeKeys(kKeys);
  std::vector<CCObject*> objs = makeObjects(kKeys);
  for (auto _ : state) {
    std::unordered_map<std::string, CCObject*> m;
    for (int i = 0; i < kKeys; ++i) {
      CCObject* o = objs[static_cast<size_t>(i)];
      o->retain();
      m.emplace(keys[static_cast<size_t>(i)], o);
    }
    // Drops the reference taken for each entry, the by-hand match of releasing the dictionary.
    for (auto& kv : m) kv.second->release();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
  releaseAll(objs);
}
BENCHMARK(BM_UnorderedMapInsert)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();

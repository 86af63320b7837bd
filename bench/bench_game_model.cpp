// The map-object models filled from server data.
//
// Fill: TKEntity::setData over 2,000 entity dictionaries (the 27 keys of a
// server entry each) against copying the same 27 values, read the same way,
// into a plain struct: what the model adds to the dictionary reads.
// World: TKPlayer::initBuildings over a 2,000-entry world (plots, workshops
// with a queue, trees, decorations) against a walk of the same dictionary
// tree that reads only "itemid" of every entry.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

// The count of server entries, used both for the entity fill and for the world.
constexpr int kEntries = 2000;

// 18 keys read as numbers; PlainEntity::numbers has exactly this size, and the fill loop writes
// one slot per key.
const char* const kNumberKeys[] = {
    "gameuid",      "dataid",      "iso_x",      "iso_y",        "itemid",      "place_time",
    "state",        "plant_id",    "plant_time", "harvest_time", "harvest_cnt", "helped_uid",
    "helped_state", "movingstate", "level",      "lv",           "grids",       "food_count"};
// 9 keys read as text, matching PlainEntity::texts.
const char* const kTextKeys[] = {"direction", "harvest_state", "work_info", "pet1",    "pet2",
                                 "pet3",      "feed_info",     "reserve1",  "reserve2"};

// The item is picked by i % 6, so 210001 is used at indices 0 and 5, and 230012 (the workshop with
// a queue) at index 1.
const int kItems[] = {210001, 230012, 270001, 290001, 290002, 210001};

CCDictionary* entry(int i) {
  CCDictionary* dict = CCDictionary::create();
  for (const char* key : kNumberKeys) {
    // Every number key first gets 1000 + i; itemid and dataid are then overwritten, so for i = 7
    // the entry has itemid 230012 and dataid "8".
    dict->setObject(CCString::create(std::to_string(1000 + i)), key);
  }
  for (const char* key : kTextKeys) {
    dict->setObject(CCString::create("1,0,1"), key);
  }
  const int item = kItems[i % 6];
  dict->setObject(CCString::create(std::to_string(item)), "itemid");
  dict->setObject(CCString::create(std::to_string(i + 1)), "dataid");
  // Only workshop entries get a queue in work_info; every other entry has it empty.
  dict->setObject(CCString::create(item == 230012 ? "320001:1000,320002:1000" : ""), "work_info");
  return dict;
}

// The entries, kept for the whole run.
std::vector<CCDictionary*>& entries() {
  // Built on first use; each dictionary is retained so it outlives the autorelease pools of the
  // benchmarks, and it is kept until the process ends.
  static std::vector<CCDictionary*> list = [] {
    std::vector<CCDictionary*> made;
    for (int i = 0; i < kEntries; ++i) {
      CCDictionary* dict = entry(i);
      dict->retain();
      made.push_back(dict);
    }
    return made;
  }();
  return list;
}

struct PlainEntity {
  int numbers[18];
  std::string texts[9];
};

void BM_EntityFill_Model(benchmark::State& state) {
  std::vector<TillKeep::TKEntity*> models;
  // The models are created and retained outside the timed loop, so only setData is measured.
  for (int i = 0; i < kEntries; ++i) {
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->retain();
    models.push_back(model);
  }
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      models[i]->setData(entries()[i]);
    }
    benchmark::DoNotOptimize(models.back()->itemId);
  }
  for (TillKeep::TKEntity* model : models) model->release();
}

void BM_EntityFill_PlainStruct(benchmark::State& state) {
  std::vector<PlainEntity> plain(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) {
      CCDictionary* dict = entries()[i];
      PlainEntity& out = plain[i];
      int n = 0;
      // Reads go through valueForKey and then intValue or getCString, the same dictionary reads
      // the model's fill is compared with.
      for (const char* key : kNumberKeys) out.numbers[n++] = dict->valueForKey(key)->intValue();
      n = 0;
      for (const char* key : kTextKeys) out.texts[n++] = dict->valueForKey(key)->getCString();
    }
    benchmark::DoNotOptimize(plain.back().numbers[4]);
  }
}

CCDictionary* world() {
  // The entries are keyed "0" to "1999" under "buildings", and the outer dictionary is retained
  // once for the whole run.
  static CCDictionary* made = [] {
    CCDictionary* buildings = CCDictionary::create();
    for (int i = 0; i < kEntries; ++i) {
      buildings->setObject(entries()[i], std::to_string(i));
    }
    CCDictionary* w = CCDictionary::create();
    w->setObject(buildings, "buildings");
    w->retain();
    return w;
  }();
  return made;
}

void BM_World_InitBuildings(benchmark::State& state) {
  gamekit::useGameResources();
  gamekit::ScopedDeviceTime clock(2000000000);
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  // The first call reads the configuration, so the timed calls that follow exclude that cost.
  player->initBuildings(world());  // the configuration is read once, outside the timing
  for (auto _ : state) {
    // Each pass runs in its own release pool, so whatever initBuildings autoreleases is freed
    // before the next pass.
    engine2d::CCPoolManager::sharedPoolManager()->push();
    player->initBuildings(world());
    benchmark::DoNotOptimize(player->entityList->count());
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // Reports how many models the last pass produced, for comparison with the 2,000 entries.
  state.counters["models"] = static_cast<double>(player->entityList->count());
}

void BM_World_WalkItemIds(benchmark::State& state) {
  for (auto _ : state) {
    long long sum = 0;
    CCDictElement* element = nullptr;
    auto* buildings = static_cast<CCDictionary*>(world()->objectForKey("buildings"));
    // Visits every building entry but reads only its itemid, summing them so the reads cannot be
    // dropped.
    CCDICT_FOREACH(buildings, element) {
      auto* entryDict = static_cast<CCDictionary*>(element->getObject());
      sum += entryDict->valueForKey("itemid")->intValue();
    }
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_EntityFill_Model)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntityFill_PlainStruct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_World_InitBuildings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_World_WalkItemIds)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

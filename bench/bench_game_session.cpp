// The session filled from server data, and its hot lookups.
//
// LoadFill: a large load-game reply (2,000 map objects, 100 market stalls)
// plus a friend-list reply of 200 friends, filled into a new player and
// session from the parsed containers (initBuildings, setLoadGameData,
// initFriendList), against parsing the same JSON texts alone with RapidJSON:
// filling should stay within 2x of the parse.
// FriendList: initFriendList with 2,000 friends, and the level-and-help
// order of 2,000 players, against std::stable_sort of the same players with
// the same key (helpers first, then level, highest first).
// Package: a lookup and an update (+1) of each item of a 300-item package
// against the same on a std::unordered_map<int,int>: within 3x.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using TillKeep::TKGameObjectManager;
using TillKeep::TKGameSession;
using TillKeep::TKPlayer;

namespace {

const int kMapObjects = 2000;
const int kStalls = 100;
const int kFriends = 200;
const int kManyFriends = 2000;
const int kPackageItems = 300;

// Items of the demo configuration: plots, a workshop, trees, decorations.
const int kWorldItems[] = {220001, 230012, 270001, 290001, 220001};

// One friend entry with every value as a string: gameuid is 300000 + i, help cycles 0, 1, 2, and
// level spreads over 1 to 60 by (i * 7919) % 60, so i = 1 gives 1 + 59 = 60 and i = 2 gives 1 + 58
// = 59.
std::string playerJson(int i) {
  return "{\"gameuid\":\"" + std::to_string(300000 + i) + "\",\"level\":\"" +
         std::to_string(1 + (i * 7919) % 60) + "\",\"help\":\"" + std::to_string(i % 3) +
         "\",\"displayname\":\"friend " + std::to_string(i) +
         "\",\"coin\":\"100\",\"exp\":\"50\",\"facebookId\":\"\",\"isvip\":\"0\","
         "\"photourl\":\"1\",\"sex\":\"2\"}";
}

// Builds the load-game reply. Buildings cycle through the five kWorldItems and lie on a grid 60
// wide, so the 2,000 objects take iso_y 0 to 33. Stalls are keyed "0" to "99". The package holds
// 50 rows of item 100003 with counts 0 to 49, and the gifts hold 20 album players.
std::string loadgameJson() {
  std::string text = "{\"buildings\":[";
  for (int i = 0; i < kMapObjects; ++i) {
    text += (i ? "," : "") + std::string("{\"gameuid\":\"100001\",\"dataid\":\"") +
            std::to_string(i + 1) + "\",\"itemid\":\"" + std::to_string(kWorldItems[i % 5]) +
            "\",\"iso_x\":\"" + std::to_string(i % 60) + "\",\"iso_y\":\"" +
            std::to_string(i / 60) +
            "\",\"state\":\"1\",\"direction\":\"0\",\"plant_id\":\"100003\",\"plant_time\":\""
            "1999990000\",\"place_time\":\"1999000000\",\"work_info\":\"\",\"movingstate\":\"1\","
            "\"harvest_state\":\"\",\"level\":\"1\",\"lv\":\"1\"}";
  }
  text += "],\"tradelist\":{";
  for (int i = 0; i < kStalls; ++i) {
    text += "\"" + std::to_string(i) + "\":{\"dataid\":\"" + std::to_string(i + 1) +
            "\",\"itemid\":\"100003\",\"itemcnt\":\"5\",\"price\":\"20\",\"frienduid\":\"0\","
            "\"cell_type\":\"0\"},";
  }
  // The stall loop always ends with a comma, which stays valid only because these two scalar keys
  // close the tradelist object.
  text += "\"ad_cdstart\":\"0\",\"point_time\":\"0\"},\"package\":{\"item\":[";
  for (int i = 0; i < 50; ++i) {
    text +=
        (i ? "," : "") + std::string("{\"id\":\"100003\",\"count\":\"") + std::to_string(i) + "\"}";
  }
  text +=
      "]},\"achievementlist\":[{\"dataid\":\"40001\",\"score\":\"5\",\"status\":\"0,0,0\"}],"
      "\"gifts\":{\"albumPlayers\":[";
  for (int i = 0; i < 20; ++i) text += (i ? "," : "") + playerJson(i);
  text += "]}}";
  return text;
}

// The first friends / 2 players go to lifefriendlist and the rest to gamefriendlist, so an odd
// count puts the extra player in the second list.
std::string friendListJson(int friends) {
  std::string text = "{\"data\":{\"lifefriendlist\":[";
  for (int i = 0; i < friends / 2; ++i) text += (i ? "," : "") + playerJson(i);
  text += "],\"gamefriendlist\":[";
  for (int i = friends / 2; i < friends; ++i) {
    // This loop starts at friends / 2, so only entries after that first one get a leading comma.
    text += (i > friends / 2 ? "," : "") + playerJson(i);
  }
  text += "],\"followerCount\":\"3\",\"rewardCount\":\"1\"}}";
  return text;
}

// The static initialiser runs once per process, so every benchmark that calls this shares one
// resource setup and one configuration database.
void useConfiguration() {
  static bool done = [] {
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    return true;
  }();
  (void)done;
}

// Fills the world's models and/or the session's part from parsed replies,
// each iteration on a fresh object manager.
void loadFill(benchmark::State& state, bool world, bool session) {
  useConfiguration();
  // Both replies are parsed once, outside the loop. The retains keep them alive across the pool
  // pops of every iteration, and they are released after the loop.
  CCDictionary* loadgame = TillKeep::TKJsonReply::parse(loadgameJson());
  CCDictionary* friends = TillKeep::TKJsonReply::parse(friendListJson(kFriends));
  loadgame->retain();
  friends->retain();
  for (auto _ : state) {
    // The manager reset, the pool push and the creation of the net result are left out of the
    // timing, so only the fill itself is measured.
    state.PauseTiming();
    TKGameObjectManager::shared()->reset();
    // A fresh autorelease pool per iteration; its pop at the end of the iteration releases what
    // the fill autoreleased.
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKNetResult* result = TillKeep::TKNetResult::create(0, friends);
    state.ResumeTiming();
    if (world) {
      TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
      player->level = 20;
      player->initBuildings(loadgame);
      // Reading the entity count keeps the building fill from being optimised away.
      benchmark::DoNotOptimize(player->entityList->count());
    }
    if (session) {
      TKGameSession* gameSession = TKGameObjectManager::shared()->getSession();
      gameSession->setLoadGameData(loadgame);
      gameSession->initFriendList(result);
    }
    // The pop runs while timing is on, so releasing the fill's autoreleased objects counts in the
    // result.
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  loadgame->release();
  friends->release();
}

void BM_LoadFillFromContainers(benchmark::State& state) { loadFill(state, true, true); }
BENCHMARK(BM_LoadFillFromContainers)->Unit(benchmark::kMillisecond);

// The two halves of the fill: the world's models, and the session's part.
void BM_LoadFillWorldOnly(benchmark::State& state) { loadFill(state, true, false); }
BENCHMARK(BM_LoadFillWorldOnly)->Unit(benchmark::kMillisecond);

void BM_LoadFillSessionOnly(benchmark::State& state) { loadFill(state, false, true); }
BENCHMARK(BM_LoadFillSessionOnly)->Unit(benchmark::kMillisecond);

// The baseline parses both texts into fresh RapidJSON documents each iteration, with no conversion
// into engine containers. Checking IsObject keeps the parses live.
void BM_LoadParseOnlyRapidJson(benchmark::State& state) {
  const std::string loadgame = loadgameJson();
  const std::string friends = friendListJson(kFriends);
  for (auto _ : state) {
    rapidjson::Document a;
    a.Parse(loadgame.c_str(), loadgame.size());
    rapidjson::Document b;
    b.Parse(friends.c_str(), friends.size());
    benchmark::DoNotOptimize(a.IsObject() && b.IsObject());
  }
}
BENCHMARK(BM_LoadParseOnlyRapidJson)->Unit(benchmark::kMillisecond);

// Follows the same pattern as loadFill with 2,000 friends, and only initFriendList is timed.
void BM_InitFriendList2000(benchmark::State& state) {
  useConfiguration();
  CCDictionary* friends = TillKeep::TKJsonReply::parse(friendListJson(kManyFriends));
  friends->retain();
  for (auto _ : state) {
    state.PauseTiming();
    TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->push();
    TillKeep::TKNetResult* result = TillKeep::TKNetResult::create(0, friends);
    state.ResumeTiming();
    TKGameObjectManager::shared()->getSession()->initFriendList(result);
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  friends->release();
}
BENCHMARK(BM_InitFriendList2000)->Unit(benchmark::kMillisecond);

// 2,000 players in server order.
CCArray* manyPlayers() {
  // Built once and retained so it outlives every autorelease pool. Both sort benchmarks use these
  // same player objects, with the same level formula as playerJson; two in three of them have help
  // of 1 or more.
  static CCArray* players = [] {
    CCArray* list = CCArray::create();
    list->retain();
    for (int i = 0; i < kManyFriends; ++i) {
      TKPlayer* player = TKPlayer::create();
      player->gameuid = 300000 + i;
      player->level = 1 + (i * 7919) % 60;
      player->help = i % 3;
      list->addObject(player);
    }
    return list;
  }();
  return players;
}

void BM_SortPlayersByLevelAndHelp2000(benchmark::State& state) {
  CCArray* players = manyPlayers();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  for (auto _ : state) {
    // The pool push and pop around the call free whatever the call autoreleased, so memory does
    // not grow over iterations.
    engine2d::CCPoolManager::sharedPoolManager()->push();
    benchmark::DoNotOptimize(session->sortPlayersByLevelAndHelp(players)->count());
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_SortPlayersByLevelAndHelp2000)->Unit(benchmark::kMicrosecond);

void BM_StdStableSort2000(benchmark::State& state) {
  CCArray* players = manyPlayers();
  std::vector<TKPlayer*> base;
  for (unsigned i = 0; i < players->count(); ++i) {
    base.push_back(static_cast<TKPlayer*>(players->objectAtIndex(i)));
  }
  for (auto _ : state) {
    // The copy puts each sort back in server order. Its cost is timed along with the sort.
    std::vector<TKPlayer*> sorted = base;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TKPlayer* a, const TKPlayer* b) {
      // Helpers (help >= 1) come first, then the higher level. For example, help 0 at level 60
      // against help 1 at level 1 gives ha false and hb true, so the call returns false and the
      // helper stays ahead. The stable sort keeps equal keys in server order.
      bool ha = a->help >= 1, hb = b->help >= 1;
      return ha != hb ? ha : a->level > b->level;
    });
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_StdStableSort2000)->Unit(benchmark::kMicrosecond);

// Item ids of the configuration's item rows, as many as the package holds.
std::vector<int> packageIds() {
  std::vector<int> ids;
  // Scans ids upward from 100001 and keeps those whose configuration entry is an item row. It
  // stops at kPackageItems ids or at 400000, whichever comes first.
  for (int id = 100001; ids.size() < static_cast<std::size_t>(kPackageItems) && id < 400000; ++id) {
    if (dynamic_cast<TillKeep::TKItemDefault*>(
            TillKeep::TKDatabaseDefault::shared()->objectForKey(id))) {
      ids.push_back(id);
    }
  }
  // Fewer rows than items: the ids repeat, each counted once per lookup.
  for (std::size_t i = 0; ids.size() < static_cast<std::size_t>(kPackageItems); ++i) {
    // Appended entries copy earlier ones in order. With 120 item rows, positions 120 to 299 repeat
    // rows 0 to 179, and the repeats start over at row 0 after position 239.
    ids.push_back(ids[i]);
  }
  return ids;
}

void BM_PackageLookupAndUpdate300(benchmark::State& state) {
  useConfiguration();
  TKGameObjectManager::shared()->reset();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // The session gets an empty load-game dictionary, and then every id is put into its package with
  // a count of 5.
  session->setLoadGameData(CCDictionary::create());
  const std::vector<int> ids = packageIds();
  for (int id : ids) session->updatePackageItemCountById(id, 5);
  // Totals accumulate over all iterations and reach DoNotOptimize only after the loop, so the
  // lookups are not discarded. A long long holds them as the counts grow on each pass.
  long long total = 0;
  for (auto _ : state) {
    // The pool push and pop are timed here, unlike in the lookup-only variant, which creates no
    // pool.
    engine2d::CCPoolManager::sharedPoolManager()->push();
    for (int id : ids) {
      total += session->getItemCountInPackageById(id);
      session->updatePackageItemCountById(id, 1);
    }
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PackageLookupAndUpdate300)->Unit(benchmark::kMicrosecond);

void BM_PackageLookupOnly300(benchmark::State& state) {
  useConfiguration();
  TKGameObjectManager::shared()->reset();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  session->setLoadGameData(CCDictionary::create());
  const std::vector<int> ids = packageIds();
  for (int id : ids) session->updatePackageItemCountById(id, 5);
  long long total = 0;
  // Nothing is updated, so every lookup reads the counts set before the loop.
  for (auto _ : state) {
    for (int id : ids) total += session->getItemCountInPackageById(id);
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PackageLookupOnly300)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapLookupAndUpdate300(benchmark::State& state) {
  useConfiguration();
  const std::vector<int> ids = packageIds();
  std::unordered_map<int, int> package;
  // Duplicate ids share one entry, so the map can hold fewer entries than ids has.
  for (int id : ids) package[id] = 5;
  long long total = 0;
  for (auto _ : state) {
    for (int id : ids) {
      auto it = package.find(id);
      total += it == package.end() ? 0 : it->second;
      // operator[] reaches the entry that find just located. std::max(0, ...) keeps a count from
      // falling below zero.
      int& count = package[id];
      count = std::max(0, count + 1);
    }
    // Marking the map as used after every pass keeps its writes from being removed.
    benchmark::DoNotOptimize(package);
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_UnorderedMapLookupAndUpdate300)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();

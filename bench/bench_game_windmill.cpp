// The windmill help's main list with 500 friends who play and 500 waiting
// helps:
//   BM_WindmillList - the game's way: the "BigPinwheel" record started, the
//       social network's friends handed over, the dialog's list built by the
//       controller (each friend's name and each waiting help found by a walk
//       over the social friends).
//   BM_IndexedList - the baseline: the same record read and the same list
//       built with the social friends indexed by id once (a hash look-up per
//       friend and per help); the same rows in the same order.
// Compare their times (BM_WindmillList / BM_IndexedList). Release build;
// pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"

using namespace engine2d;
using TillKeep::TKPlayer;
using TillKeep::TKWinnowerController;
using TillKeep::TKWinnowerPlayer;

namespace {

const int kFriends = 500;
const int kFirstFriend = 300000;

std::string account(int i) { return std::to_string(5000000000LL + kFirstFriend + i); }

// A record whose receive list holds a waiting help of every friend.
const std::string& record() {
  static const std::string text = [] {
    std::string out = "{\"tint_a\":\"0\",\"dailyLimit\":\"30\",\"endTime\":\"2000000000\","
                      "\"tint_b\":\"4\",\"sendList\":{},\"str_d\":{},\"sendItem\":\"100020\","
                      "\"str_a\":\"\",\"receiveList\":{";
    for (int i = 0; i < kFriends; ++i) {
      if (i > 0) out += ",";
      out += "\"" + std::to_string(kFirstFriend + i) +
             "\":{\"status\":\"1\",\"time\":\"1999999999\",\"facebookId\":\"" + account(i) + "\"}";
    }
    return out + "}}";
  }();
  return text;
}

TKFacebookRequestResult* network() {
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  result->setUserName("Me");
  for (int i = 0; i < kFriends; ++i) {
    result->addFriend(account(i), "Friend " + std::to_string(i), "", "");
  }
  return result;
}

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
    if (session == nullptr || session->snsFriendList == nullptr) return false;
    session->snsFriendList->removeAllObjects();
    for (int i = 0; i < kFriends; ++i) {
      TKPlayer* player = TKPlayer::create();
      player->gameuid = kFirstFriend + i;
      player->facebookId = account(i);
      player->level = 10 + i % 30;
      session->snsFriendList->addObject(player);
    }
    return true;
  }();
  return ready;
}

void BM_WindmillList(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no game session");
  TKWinnowerController* wind = TKWinnowerController::shared();
  std::size_t rows = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    wind->start(TillKeep::TKJsonReply::parse(record()));
    wind->onFBConnectResultNotified(network());
    CCArray* out = CCArray::create();
    wind->parseTableViewData(out);
    rows = out->count();
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["rows"] = static_cast<double>(rows);
  wind->stop();
}
BENCHMARK(BM_WindmillList)->Unit(benchmark::kMillisecond);

// The same list, the social friends indexed by id once.
std::size_t indexedList(CCDictionary* pinwheel, TKFacebookRequestResult* friends) {
  std::unordered_map<std::string, std::string> names;
  for (const auto& entry : friends->getFriendList()) names.emplace(entry.getUid(), entry.getUserName());
  std::vector<TKWinnowerPlayer*> waiting;
  std::unordered_map<int, TKWinnowerPlayer*> waitingById;
  CCArray* out = CCArray::create();
  if (auto* receive = dynamic_cast<CCDictionary*>(pinwheel->objectForKey("receiveList"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(receive, element) {
      TKWinnowerPlayer* record = TKWinnowerPlayer::create();
      record->gameuid = std::atoi(element->getStrKey());
      auto* entry = static_cast<CCDictionary*>(element->getObject());
      record->winnowerState = entry->valueForKey("status")->intValue();
      record->winnowerTime = entry->valueForKey("time")->intValue();
      record->facebookId = entry->valueForKey("facebookId")->getCString();
      if (names.count(record->facebookId) == 0) continue;
      if (record->winnowerState == 1) {
        out->addObject(record);
        waitingById.emplace(record->gameuid, record);
      }
    }
  }
  CCArray* players = TillKeep::TKGameObjectManager::shared()->getSession()->snsFriendList;
  for (unsigned int i = 0; i < players->count(); ++i) {
    auto* player = static_cast<TKPlayer*>(players->objectAtIndex(i));
    auto name = names.find(player->facebookId);
    if (name == names.end()) continue;
    player->snsName = name->second;
    auto match = waitingById.find(player->gameuid);
    if (match != waitingById.end()) {
      match->second->sendData(player);
      continue;
    }
    TKWinnowerPlayer* row = TKWinnowerPlayer::create();
    row->sendData(player);
    out->addObject(row);
  }
  return out->count();
}

void BM_IndexedList(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no game session");
  std::size_t rows = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    rows = indexedList(TillKeep::TKJsonReply::parse(record()), network());
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_IndexedList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

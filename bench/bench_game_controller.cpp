// The load-game answer read by the game controller: a record of 500 map
// objects turned into the player's models and the session's values
// (parseLoadGameSuccessData on a later load) after converting the JSON text
// into engine dictionaries, against the conversion alone. The difference is
// what building the models costs on top of reading the answer.

#include <benchmark/benchmark.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKJsonReply.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/doubles/FeatureManagers.h"

using engine2d::CCDictionary;
using TillKeep::TKGameController;
using TillKeep::TKGameObjectManager;

namespace {

const int kBuildings = 500;
// Items of the demo configuration: plots, a workshop, trees, decorations.
const int kWorldItems[] = {220001, 230012, 270001, 290001, 220001};

std::string loadgameJson() {
  std::string text = "{\"buildings\":[";
  for (int i = 0; i < kBuildings; ++i) {
    text += (i ? "," : "") + std::string("{\"gameuid\":\"100001\",\"dataid\":\"") +
            std::to_string(i + 1) + "\",\"itemid\":\"" + std::to_string(kWorldItems[i % 5]) +
            "\",\"iso_x\":\"" + std::to_string(i % 40) + "\",\"iso_y\":\"" +
            std::to_string(i / 40) +
            "\",\"state\":\"1\",\"direction\":\"0\",\"plant_id\":\"100003\",\"plant_time\":\""
            "1999990000\",\"place_time\":\"1999000000\",\"work_info\":\"\",\"movingstate\":\"1\","
            "\"harvest_state\":\"\",\"level\":\"1\",\"lv\":\"1\"}";
  }
  text +=
      "],\"package\":{\"item\":[{\"id\":\"100003\",\"count\":\"5\"}]},"
      "\"user_album\":{\"is_open\":\"1\"},\"wishingWellCfg\":{\"a\":\"1\"},"
      "\"BigPinwheel\":{},\"fishpond\":\"\",\"friendAntiStealTime\":{},\"zoos\":{\"0\":{}},"
      "\"mailbox\":{\"coinTime\":\"1\",\"callTime\":\"2\",\"trade\":{}}}";
  return text;
}

void useConfiguration() {
  static bool done = [] {
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    return true;
  }();
  (void)done;
}

void BM_LoadGameParseIntoModels500(benchmark::State& state) {
  useConfiguration();
  const std::string text = loadgameJson();
  TKGameController* controller = TKGameController::shared();
  for (auto _ : state) {
    state.PauseTiming();
    TKGameObjectManager::shared()->reset();
    TKGameObjectManager::shared()->getActivePlayer()->level = 20;
    controller->setIsFirstLoading(false);
    gamekit::featureCalls().clear();
    engine2d::CCPoolManager::sharedPoolManager()->push();
    state.ResumeTiming();
    CCDictionary* record = TillKeep::TKJsonReply::parse(text);
    controller->parseLoadGameSuccessData(record);
    controller->parseNewspaperListData(record);
    const unsigned int models = TKGameObjectManager::shared()->getActivePlayer()->entityList->count();
    if (models != kBuildings) state.SkipWithError("not every building became a model");
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_LoadGameParseIntoModels500)->Unit(benchmark::kMillisecond);

// Baseline: the JSON text into engine dictionaries, nothing more.
void BM_LoadGameJsonToDictionaries500(benchmark::State& state) {
  const std::string text = loadgameJson();
  for (auto _ : state) {
    engine2d::CCPoolManager::sharedPoolManager()->push();
    benchmark::DoNotOptimize(TillKeep::TKJsonReply::parse(text));
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
}
BENCHMARK(BM_LoadGameJsonToDictionaries500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

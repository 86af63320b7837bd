// A farm of 34 pastures holding 200 growing cows, one frame per iteration
// (the scheduler's step, which plays the skeletons and the walks, and the
// drawing of the scene), with the pastures' second tick (walks and depth
// sort) once every 60 frames:
//   BM_StandingStill - the same farm with every animal's skeleton and
//                      actions paused and no second tick: the baseline.
//   BM_Animated      - the animals breathe, walk and are re-sorted.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKPasture.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using namespace engine2d;

namespace {

constexpr int kAnimals = 200;
constexpr int kPerPasture = 6;
constexpr long long kNow = 2000000000;

struct Farm {
  CCScene* scene = nullptr;
  std::vector<TillKeep::TKIsoPasture*> pastures;
  std::vector<CCNode*> animals;
};

Farm& farm() {
  static Farm f = [] {
    Farm made;
    if (!bench::openOffscreenDirector()) return made;
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    static gamekit::ScopedDeviceTime clock(kNow);
    made.scene = CCScene::create();
    made.scene->retain();
    CCLayer* stage = CCLayer::create();
    stage->setScale(0.4f);
    made.scene->addChild(stage);
    int placed = 0;
    for (int p = 0; placed < kAnimals; ++p) {
      const int here = std::min(kPerPasture, kAnimals - placed);
      std::string feed;
      for (int i = 0; i < here; ++i) {
        // Growing for hours: they breathe and may walk.
        feed += (i > 0 ? "," : "") + std::string("10001:") + std::to_string(kNow - 60 - i);
      }
      placed += here;
      TillKeep::TKPasture* model = TillKeep::TKPasture::create();
      model->itemId = 250001;
      model->dataId = p + 1;
      model->buildingRow = TillKeep::TKModelRows::building(250001);
      model->feedInfo = feed;
      TillKeep::TKIsoPasture* pasture = TillKeep::TKIsoPasture::create();
      pasture->initData(model);
      pasture->initSkin();
      pasture->setPosition(CCPoint(static_cast<float>(150 + (p % 6) * 200),
                                   static_cast<float>(900 - (p / 6) * 140)));
      stage->addChild(pasture);
      made.pastures.push_back(pasture);
      CCArray* children = pasture->getAnimalLayer()->getChildren();
      for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        made.animals.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
      }
    }
    CCDirector::sharedDirector()->runWithScene(made.scene);
    return made;
  }();
  return f;
}

void setPaused(Farm& f, bool paused) {
  for (CCNode* animal : f.animals) {
    CCArray* children = animal->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
      CCArray* inner = child->getChildren();
      for (unsigned int k = 0; inner != nullptr && k < inner->count(); ++k) {
        auto* skeleton = static_cast<CCNode*>(inner->objectAtIndex(k));
        paused ? skeleton->pauseSchedulerAndActions() : skeleton->resumeSchedulerAndActions();
      }
      paused ? child->pauseSchedulerAndActions() : child->resumeSchedulerAndActions();
    }
    paused ? animal->pauseSchedulerAndActions() : animal->resumeSchedulerAndActions();
  }
}

void runFrames(benchmark::State& state, bool animated) {
  Farm& f = farm();
  if (f.animals.size() != kAnimals) {
    state.SkipWithError("no GL view, configuration or art");
    return;
  }
  setPaused(f, !animated);
  CCDirector* director = CCDirector::sharedDirector();
  int frame = 0;
  for (auto _ : state) {
    if (animated && ++frame % 60 == 0) {
      for (TillKeep::TKIsoPasture* pasture : f.pastures) pasture->onGameTick();
    }
    director->drawScene();  // the scheduler's step, then the drawing
  }
  state.counters["animals"] = static_cast<double>(f.animals.size());
}

void BM_StandingStill(benchmark::State& state) { runFrames(state, false); }
void BM_Animated(benchmark::State& state) { runFrames(state, true); }

}  // namespace

BENCHMARK(BM_StandingStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Animated)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();

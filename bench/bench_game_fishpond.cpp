// One fishpond on screen, one frame per iteration (the scheduler's step,
// which moves the fish and plays their skeletons, and the drawing):
//   BM_EmptyPond     - the pond without fish: the baseline.
//   BM_FiftyFish     - the same pond with 50 fish swimming freely (shadows
//                      moving between random points, splashes now and then).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKFishController.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoFish.h"
#include "View/Iso/TKIsoFishpond.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"

using namespace engine2d;

namespace {

constexpr int kFish = 50;
constexpr long long kNow = 2000000000;

struct Pond {
  CCScene* scene = nullptr;
  TillKeep::TKIsoFishpond* pond = nullptr;
  std::vector<TillKeep::TKIsoFish*> fish;
};

Pond& pond() {
  static Pond p = [] {
    Pond made;
    if (!bench::openOffscreenDirector()) return made;
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    static gamekit::ScopedDeviceTime clock(kNow);
    static std::mt19937 gen(7);
    TillKeep::TKFishController::setRandomSource(
        [] { return static_cast<int>(gen() % (static_cast<unsigned>(RAND_MAX) + 1u)); });
    made.scene = CCScene::create();
    made.scene->retain();
    TillKeep::TKFishpond* model = TillKeep::TKFishpond::create();
    model->itemId = 280011;
    model->buildingRow = TillKeep::TKModelRows::building(280011);
    model->setIslock(true);  // no fish of its own
    made.pond = TillKeep::TKIsoFishpond::create();
    made.pond->initData(model);
    made.pond->initSkin();
    made.pond->setPosition(CCPoint(240, 260));
    made.scene->addChild(made.pond);
    for (int i = 0; i < kFish; ++i) {
      TillKeep::TKIsoFish* fish = TillKeep::TKIsoFish::create();
      fish->initData(360001 + i % 3);
      fish->initSkin();
      fish->setFishpond(made.pond);
      fish->setPosition(made.pond->getRandPosInEllipse());
      fish->retain();
      made.fish.push_back(fish);
    }
    CCDirector::sharedDirector()->runWithScene(made.scene);
    return made;
  }();
  return p;
}

void runFrames(benchmark::State& state, bool withFish) {
  Pond& p = pond();
  if (p.pond == nullptr || p.fish.size() != kFish) {
    state.SkipWithError("no GL view, configuration or art");
    return;
  }
  for (TillKeep::TKIsoFish* fish : p.fish) {
    if (withFish && fish->getParent() == nullptr) {
      p.pond->addChild(fish, 0, 100);
      fish->noBaitFishMove();
    } else if (!withFish && fish->getParent() != nullptr) {
      fish->removeFromParentAndCleanup(false);
    }
  }
  CCDirector* director = CCDirector::sharedDirector();
  director->drawScene();  // the scene enters on its first frame
  for (auto _ : state) director->drawScene();
  state.counters["fish"] = withFish ? kFish : 0;
}

void BM_EmptyPond(benchmark::State& state) { runFrames(state, false); }
void BM_FiftyFish(benchmark::State& state) { runFrames(state, true); }

}  // namespace

BENCHMARK(BM_EmptyPond)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FiftyFish)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();

// Scene graph and scheduler costs per frame.
//
// Visit: a tree of 10,000 plain nodes (100 branches of 99 leaves under a
// scene). Plain nodes draw nothing, so this measures the visit path alone:
// sorting check, matrix push/pop, the node-to-parent transform and the
// multiplication onto the model-view stack. No GL context is needed.
//   BM_VisitStatic   - nothing moves: every transform comes from its cache.
//   BM_VisitMoving   - every node is moved before each frame, so every
//                      transform is recomputed (rotation and scale included).
//
// Scheduler: one frame of CCScheduler::update with 10,000 targets.
//   BM_SchedulerTimers      - one every-frame timer per target.
//   BM_SchedulerUpdates     - one per-frame update per target (priority 0).
//   BM_FunctionVectorBaseline - the same 10,000 calls through a plain
//                      std::vector<std::function<void(float)>>: the lower
//                      bound that the scheduler's bookkeeping is compared to.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

using namespace engine2d;

namespace {

constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 99;  // 100 + 100 * 99 = 10,000 nodes
constexpr int kTargets = 10000;

// Something for the callbacks to do that the optimiser can't drop.
volatile float g_sink = 0.0f;

class Counter : public CCObject {
 public:
  void tick(float dt) { g_sink = g_sink + dt; }
  void update(float dt) override { g_sink = g_sink + dt; }
};

struct Tree {
  CCScene* scene = nullptr;
  std::vector<CCNode*> nodes;

  Tree() {
    CCDirector::sharedDirector();
    scene = CCScene::create();
    scene->retain();
    scene->setContentSize(CCSize(480, 320));
    for (int b = 0; b < kBranches; ++b) {
      CCNode* branch = CCNode::create();
      branch->setContentSize(CCSize(40, 40));
      branch->setAnchorPoint(CCPoint(0.5f, 0.5f));
      branch->setPosition(
          CCPoint(static_cast<float>(b % 10) * 48, static_cast<float>(b / 10) * 32));
      scene->addChild(branch, b % 3 - 1);
      nodes.push_back(branch);
      for (int l = 0; l < kLeavesPerBranch; ++l) {
        CCNode* leaf = CCNode::create();
        leaf->setContentSize(CCSize(8, 8));
        leaf->setAnchorPoint(CCPoint(0.5f, 0.5f));
        leaf->setPosition(CCPoint(static_cast<float>(l % 10) * 4, static_cast<float>(l / 10) * 4));
        leaf->setRotation(static_cast<float>(l));
        branch->addChild(leaf, l % 2);
        nodes.push_back(leaf);
      }
    }
    CCPoolManager::sharedPoolManager()->pop();  // the tree lives on its references
    scene->visit();                             // sorted, caches warm
  }
  ~Tree() { scene->release(); }
};

void BM_VisitStatic(benchmark::State& state) {
  Tree tree;
  for (auto _ : state) {
    tree.scene->visit();
  }
  state.SetItemsProcessed(state.iterations() * (kBranches + kBranches * kLeavesPerBranch));
}
BENCHMARK(BM_VisitStatic)->Unit(benchmark::kMicrosecond);

void BM_VisitMoving(benchmark::State& state) {
  Tree tree;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.25f;
    for (CCNode* n : tree.nodes) {
      n->setPosition(n->getPositionX() + 0.01f, n->getPositionY());
      n->setRotation(t);
    }
    tree.scene->visit();
  }
  state.SetItemsProcessed(state.iterations() * (kBranches + kBranches * kLeavesPerBranch));
}
BENCHMARK(BM_VisitMoving)->Unit(benchmark::kMicrosecond);

struct Targets {
  CCScheduler* scheduler = new CCScheduler();
  std::vector<Counter*> targets;

  explicit Targets(bool timers) {
    for (int i = 0; i < kTargets; ++i) {
      Counter* c = new Counter();
      if (timers) {
        scheduler->scheduleSelector(schedule_selector(Counter::tick), c, 0.0f, false);
      } else {
        scheduler->scheduleUpdateForTarget(c, 0, false);
      }
      targets.push_back(c);
    }
    scheduler->update(1.0f / 60);  // the timers' first frame only starts them
  }
  ~Targets() {
    scheduler->release();
    for (Counter* c : targets) c->release();
  }
};

void BM_SchedulerTimers(benchmark::State& state) {
  Targets t(true);
  for (auto _ : state) {
    t.scheduler->update(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_SchedulerTimers)->Unit(benchmark::kMicrosecond);

void BM_SchedulerUpdates(benchmark::State& state) {
  Targets t(false);
  for (auto _ : state) {
    t.scheduler->update(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_SchedulerUpdates)->Unit(benchmark::kMicrosecond);

void BM_FunctionVectorBaseline(benchmark::State& state) {
  std::vector<Counter*> targets;
  std::vector<std::function<void(float)>> calls;
  for (int i = 0; i < kTargets; ++i) {
    Counter* c = new Counter();
    targets.push_back(c);
    calls.emplace_back([c](float dt) { c->tick(dt); });
  }
  for (auto _ : state) {
    for (auto& f : calls) f(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kTargets);
  for (Counter* c : targets) c->release();
}
BENCHMARK(BM_FunctionVectorBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

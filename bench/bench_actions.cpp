// One frame of the action manager with 10,000 running moves, and with 10,000
// three-step sequences, each against a plain loop that sets the same
// interpolated positions on the same nodes (the least any action system can
// do), measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "CCDirector.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"

using namespace engine2d;

namespace {

constexpr int kNodes = 10000;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that nothing finishes while the benchmark runs.
constexpr float kDuration = 100000.0f;

std::vector<CCNode*> makeNodes() {
  CCDirector::sharedDirector();  // nodes take their scheduler from it
  std::vector<CCNode*> nodes;
  nodes.reserve(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    CCNode* n = new CCNode();
    n->init();
    n->setPosition(CCPoint(static_cast<float>(i % 480), static_cast<float>(i % 320)));
    nodes.push_back(n);
  }
  return nodes;
}

void dropNodes(std::vector<CCNode*>& nodes) {
  for (CCNode* n : nodes) n->release();
  nodes.clear();
}

CCPoint targetOf(int i) { return CCPoint(static_cast<float>((i * 7) % 480), 300.0f); }

// Times one update of `manager` a frame, after the first step of each action
// (time 0); then releases the manager and drops the nodes.
void timeManagerFrames(benchmark::State& state, CCActionManager* manager,
                       std::vector<CCNode*>& nodes) {
  manager->update(kDt);
  for (auto _ : state) {
    manager->update(kDt);
  }
  benchmark::DoNotOptimize(nodes[kNodes - 1]->getPositionX());
  state.SetItemsProcessed(state.iterations() * kNodes);
  manager->release();
  dropNodes(nodes);
}

// ---------------------------------------------------------------------------
// Moves

void BM_Moves_ActionManager(benchmark::State& state) {
  std::vector<CCNode*> nodes = makeNodes();
  CCActionManager* manager = new CCActionManager();
  for (int i = 0; i < kNodes; ++i) {
    CCMoveTo* move = new CCMoveTo();
    move->initWithDuration(kDuration, targetOf(i));
    manager->addAction(move, nodes[i], false);
    move->release();
  }
  timeManagerFrames(state, manager, nodes);
}
BENCHMARK(BM_Moves_ActionManager)->Unit(benchmark::kMicrosecond);

struct PlainMove {
  CCNode* node;
  CCPoint start;
  CCPoint delta;
  float elapsed;
};

void BM_Moves_PlainLoopFloor(benchmark::State& state) {
  std::vector<CCNode*> nodes = makeNodes();
  std::vector<PlainMove> moves;
  moves.reserve(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    const CCPoint start = nodes[i]->getPosition();
    moves.push_back({nodes[i], start, targetOf(i) - start, 0.0f});
  }
  for (auto _ : state) {
    for (PlainMove& m : moves) {
      m.elapsed += kDt;
      const float t = std::min(1.0f, m.elapsed / kDuration);
      m.node->setPosition(m.start + m.delta * t);
    }
  }
  benchmark::DoNotOptimize(nodes[kNodes - 1]->getPositionX());
  state.SetItemsProcessed(state.iterations() * kNodes);
  dropNodes(nodes);
}
BENCHMARK(BM_Moves_PlainLoopFloor)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Three-step sequences: move by, move by, move by

const CCPoint kLegs[3] = {CCPoint(30, 0), CCPoint(0, 20), CCPoint(-30, -20)};

void BM_Sequences_ActionManager(benchmark::State& state) {
  std::vector<CCNode*> nodes = makeNodes();
  CCActionManager* manager = new CCActionManager();
  for (int i = 0; i < kNodes; ++i) {
    CCFiniteTimeAction* legs[3];
    for (int k = 0; k < 3; ++k) {
      CCMoveBy* leg = new CCMoveBy();
      leg->initWithDuration(kDuration, kLegs[k]);
      legs[k] = leg;
    }
    CCSequence* inner = new CCSequence();
    inner->initWithTwoActions(legs[0], legs[1]);
    CCSequence* seq = new CCSequence();
    seq->initWithTwoActions(inner, legs[2]);
    manager->addAction(seq, nodes[i], false);
    for (CCFiniteTimeAction* leg : legs) leg->release();
    inner->release();
    seq->release();
  }
  timeManagerFrames(state, manager, nodes);
}
BENCHMARK(BM_Sequences_ActionManager)->Unit(benchmark::kMicrosecond);

struct PlainSequence {
  CCNode* node;
  CCPoint legStart;
  float elapsed;
};

void BM_Sequences_PlainLoopFloor(benchmark::State& state) {
  std::vector<CCNode*> nodes = makeNodes();
  std::vector<PlainSequence> seqs;
  seqs.reserve(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    seqs.push_back({nodes[i], nodes[i]->getPosition(), 0.0f});
  }
  for (auto _ : state) {
    for (PlainSequence& s : seqs) {
      s.elapsed += kDt;
      // Which leg, and how far into it.
      const float total = std::min(1.0f, s.elapsed / (3 * kDuration)) * 3.0f;
      const int leg = std::min(2, static_cast<int>(total));
      const float t = total - static_cast<float>(leg);
      s.node->setPosition(s.legStart + kLegs[leg] * t);
    }
  }
  benchmark::DoNotOptimize(nodes[kNodes - 1]->getPositionX());
  state.SetItemsProcessed(state.iterations() * kNodes);
  dropNodes(nodes);
}
BENCHMARK(BM_Sequences_PlainLoopFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

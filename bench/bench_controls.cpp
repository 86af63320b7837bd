// Table view costs per frame, over a list of 10,000 rows of 40 points in a
// window 400 points high (10 rows visible, top-down).
//   BM_TableScrollOneWindowPerFrame - the offset moves one window a frame:
//                      the 10 or 11 rows that leave go to the reuse queue and
//                      the ones that enter come back from it (fixIndex).
//   BM_TableReloadEveryFrame        - the naive upper bound: reloadData every
//                      frame (measures all 10,000 rows again, recycles and
//                      refills the window).
// Rows are plain cells (nothing to draw), so no GL context is needed.

#include <benchmark/benchmark.h>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr unsigned int kRows = 10000;
constexpr float kRowHeight = 40.0f;
constexpr float kWindow = 400.0f;

class Rows : public CCTableViewDataSource {
 public:
  CCSize tableCellSizeForIndex(CCTableView*, unsigned int) override {
    return CCSize(300, kRowHeight);
  }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override {
    CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = new CCTableViewCell();
      cell->init();
      cell->autorelease();
    }
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return kRows; }
};

struct Table {
  Rows rows;
  CCTableView* table = nullptr;

  Table() {
    CCDirector::sharedDirector();
    table = new CCTableView();
    table->initWithViewSize(CCSize(300, kWindow), nullptr);
    table->setDataSource(&rows);
    table->setDirection(kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->reloadData();
    CCPoolManager::sharedPoolManager()->pop();
  }
  ~Table() {
    table->release();
    CCPoolManager::sharedPoolManager()->pop();
  }
};

void BM_TableScrollOneWindowPerFrame(benchmark::State& state) {
  Table t;
  const float start = t.table->minContainerOffset().y;  // the top of the list
  float y = start;
  for (auto _ : state) {
    y += kWindow;
    if (y > 0) {
      y = start;
    }
    t.table->setContentOffset(CCPoint(0, y));
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["cells"] = static_cast<double>(t.table->getCellsUsed()->count());
}
BENCHMARK(BM_TableScrollOneWindowPerFrame);

void BM_TableReloadEveryFrame(benchmark::State& state) {
  Table t;
  for (auto _ : state) {
    t.table->reloadData();
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["cells"] = static_cast<double>(t.table->getCellsUsed()->count());
}
BENCHMARK(BM_TableReloadEveryFrame);

}  // namespace

BENCHMARK_MAIN();

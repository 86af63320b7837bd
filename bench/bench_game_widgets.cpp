// The round table view: putting 10 visible cells on the arc (fitRoundPosAll)
// and a whole scroll frame of the round list, against a scroll frame of the
// engine's plain table view with the same cells.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "View/Widget/TKRoundTableView.h"
#include "engine2d.h"
#include "extensions.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// One data source for both tables: 200 cells of 130 x 60, each reused from the dequeue when
// possible, or else made with a 120 x 50 coloured layer.
class Source : public CCObject, public CCTableViewDataSource {
 public:
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(130, 60); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override {
    CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = new CCTableViewCell();
      cell->autorelease();
      cell->addChild(CCLayerColor::create(ccc4(200, 120, 60, 255), 120, 50));
    }
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return 200; }
};

Source* source() {
  // Made once and never freed; every table built here points at it.
  static Source* s = new Source();
  return s;
}

template <class Table>
Table* makeTable() {
  // The caller owns the returned table and releases it; reloadData builds the cells for the
  // starting offset.
  Table* table = new Table();
  table->initWithViewSize(CCSize(240, 600), nullptr);
  table->setDataSource(source());
  table->setUsePageMode(false, 130, 60);
  table->setDirection(kCCScrollViewDirectionVertical);
  table->setVerticalFillOrder(kCCTableViewFillTopDown);
  table->reloadData();
  return table;
}

bool ready() {
  // The director is opened once; later calls reuse that result.
  static bool ok = bench::openOffscreenDirector();
  return ok;
}

void BM_FitRoundPosAllTenVisibleCells(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("no GL context");
  TillKeep::TKRoundTableView* table = makeTable<TillKeep::TKRoundTableView>();
  table->setRadius(445);
  table->setCenterPercent(0.5f);
  // With 200 rows of 60 the content is 12000 high, so -6000 puts the view in the middle; the
  // counter records how many cells are in use there.
  table->setContentOffset(CCPoint(0, -6000), false);
  state.counters["cells"] = table->getCellsUsed()->count();
  // Only the arc fit is timed, over the same cells each round.
  for (auto _ : state) table->fitRoundPosAll();
  table->release();
}
BENCHMARK(BM_FitRoundPosAllTenVisibleCells);

void BM_RoundTableScrollFrame(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("no GL context");
  TillKeep::TKRoundTableView* table = makeTable<TillKeep::TKRoundTableView>();
  table->setRadius(445);
  table->setCenterPercent(0.5f);
  float y = -6000;
  int step = 0;
  for (auto _ : state) {
    // step / 500 alternates every 500 rounds: y climbs 7 a round from -6000 to -2500, then falls
    // back, so scrolling never runs off the list.
    y += (step++ / 500) % 2 == 0 ? 7 : -7;  // back and forth over the list
    table->setContentOffset(CCPoint(0, y), false);
  }
  table->release();
}
BENCHMARK(BM_RoundTableScrollFrame);

void BM_BaselinePlainTableScrollFrame(benchmark::State& state) {
  if (!ready()) return state.SkipWithError("no GL context");
  CCTableView* table = makeTable<CCTableView>();
  float y = -6000;
  int step = 0;
  for (auto _ : state) {
    // The same path as the round table, so the two scroll frames compare directly.
    y += (step++ / 500) % 2 == 0 ? 7 : -7;
    table->setContentOffset(CCPoint(0, y), false);
  }
  table->release();
}
BENCHMARK(BM_BaselinePlainTableScrollFrame);

}  // namespace

BENCHMARK_MAIN();

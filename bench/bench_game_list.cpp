// Scrolling a list of 1,000 rows from top to bottom in 20-point steps:
//   BM_ListAdapterScroll - the game's list adapter (TKTableViewExt) with a
//       row type of its own (a colour band and a picture; drawCell tints the
//       band for the row), so each step runs the adapter's row size look-up
//       with its special rows, row reuse, drawCell and the full-opacity walk.
//   BM_EngineTableScroll - the baseline: the engine's table view with a
//       trivial data source whose rows are the same band and picture, tinted
//       the same way.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "engine2d.h"
#include "extensions.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

const int kRows = 1000;
const int kRowWidth = 300;
const int kRowHeight = 40;
const int kViewHeight = 300;
const float kStep = 20.0f;

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.rfind('/')) + "/../tests/data/ui/";
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir});
    return TillKeep::TKTextureController::shared()->createSpriteFrameFromSheet("sheet_red.png") !=
           nullptr;
  }();
  return ready;
}

// The content of a row on both sides: a band and a picture.
void fillRow(CCNode* row, CCLayerColor** band) {
  *band = CCLayerColor::create(ccc4(240, 220, 170, 255), kRowWidth, kRowHeight - 2);
  row->addChild(*band);
  CCSprite* picture = TillKeep::TKTextureController::shared()->createSpriteTryFromSheet("sheet_red.png");
  picture->setPosition(CCPoint(20, kRowHeight / 2));
  row->addChild(picture);
}

void tint(CCLayerColor* band, unsigned int index) {
  band->setColor(ccc3(static_cast<GLubyte>(200 + index % 50), 220, 170));
}

class BenchRow : public TillKeep::TKCellBase {
 public:
  static BenchRow* create() {
    BenchRow* row = new BenchRow();
    row->init();
    row->autorelease();
    return row;
  }
  bool init() override {
    fillRow(this, &m_band);
    return true;
  }
  void drawCell(int index) override { tint(m_band, static_cast<unsigned int>(index)); }

 private:
  CCLayerColor* m_band = nullptr;
};

class PlainRow : public CCTableViewCell {
 public:
  CCLayerColor* band = nullptr;
};

// The baseline's data source: fixed sizes, rows reused, tinted.
class TrivialSource : public CCTableViewDataSource {
 public:
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(kRowWidth, kRowHeight); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    PlainRow* row = static_cast<PlainRow*>(table->dequeueCell());
    if (row == nullptr) {
      row = new PlainRow();
      row->autorelease();
      fillRow(row, &row->band);
    }
    tint(row->band, idx);
    return row;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return kRows; }
};

// One pass from the top row to the bottom row.
void scrollThrough(CCTableView* table) {
  const float top = table->minContainerOffset().y;
  for (float y = top; y <= 0; y += kStep) table->setContentOffset(CCPoint(0, y));
}

void BM_ListAdapterScroll(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  CCPoolManager::sharedPoolManager()->push();
  auto* list = TillKeep::TKTableViewExt<BenchRow>::create();
  list->retain();
  list->setSpecialWidth(kRowWidth);
  list->setSpecialHeight(kRowHeight);
  list->setSpecialIndexArr(CCArray::create(CCString::create("0"), nullptr));
  list->setProperty(kRows, kCCScrollViewDirectionVertical, kRowWidth, kViewHeight, kRowWidth,
                    kRowHeight);
  for (auto _ : state) scrollThrough(list->getTableView());
  list->release();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ListAdapterScroll)->Unit(benchmark::kMillisecond);

void BM_EngineTableScroll(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  CCPoolManager::sharedPoolManager()->push();
  TrivialSource source;
  CCTableView* table = new CCTableView();
  table->initWithViewSize(CCSize(kRowWidth, kViewHeight), nullptr);
  table->setDataSource(&source);
  table->setDirection(kCCScrollViewDirectionVertical);
  table->setVerticalFillOrder(kCCTableViewFillTopDown);
  table->reloadData();
  for (auto _ : state) scrollThrough(table);
  table->release();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_EngineTableScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Fetching and drawing a message board of 200 messages:
//   BM_MsgBoardFetchAndDraw - the game's way: the board reply's text parsed
//       by the reply reader, handed to the message-board manager (the
//       session's message list filled), the board tab's list of message
//       cells (msgCell.ccbi, names, times and texts fitted to their labels)
//       reloaded, its first screen drawn.
//   BM_PlainLabelBoard - the baseline: the same reply parsed, its 200 rows
//       put into an engine table whose rows are three plain labels set with
//       setString, the first screen drawn.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/LeaveMsg/TKMsgCell.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "engine2d.h"
#include "extensions.h"
#include "paths/FarmPaths.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Both benchmarks parse this many messages, so their times differ only in how the rows reach the
// screen.
const int kMessages = 200;

bool setUp() {
  // Runs once per process and is cached, so a failed offscreen open makes every later call return
  // false without retrying. The search path points at the game's Resources so the cell files and
  // fonts resolve, and the texture controller is created before any cell loads frames. Setup fails
  // if the object manager has no session.
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    CCFileUtils::sharedFileUtils()->setSearchPaths({std::string(FARM_SOURCE_DIR) + "/Resources/"});
    TillKeep::TKTextureController::shared();
    return TillKeep::TKGameObjectManager::shared()->getSession() != nullptr;
  }();
  return ready;
}

// A "user/Message" "get" reply of kMessages messages by 20 authors.
const std::string& boardReply() {
  // Built once and reused by every iteration. Message i gets id 1000+i, author "Farmer i%20", uid
  // 200000+i%20, p "1" when i%7==0, isvip "1" when i%5==0, and t 1700000000+60*i. For example,
  // i=35 gives Farmer 15 with p 1, isvip 1 and t 1700002100.
  static const std::string text = [] {
    std::string out = "{\"data\":{\"msgs\":{";
    for (int i = 0; i < kMessages; ++i) {
      // The comma goes only between entries, so the text stays valid JSON; messages are keyed "0"
      // to "199" in an object, not an array.
      if (i > 0) out += ",";
      out += "\"" + std::to_string(i) + "\":{\"id\":\"" + std::to_string(1000 + i) +
             "\",\"m\":\"Lovely farm! Your cows look happy today, see you at the market " +
             std::to_string(i) + "\",\"u\":\"Farmer " + std::to_string(i % 20) + "\",\"g\":\"" +
             std::to_string(200000 + i % 20) + "\",\"p\":\"" + (i % 7 == 0 ? "1" : "0") +
             "\",\"t\":\"" + std::to_string(1700000000 + i * 60) + "\",\"isvip\":\"" +
             (i % 5 == 0 ? "1" : "0") + "\"}";
    }
    // Closes msgs, adds an empty albumPlayers object, then closes data and the root.
    out += "},\"albumPlayers\":{}}}";
    return out;
  }();
  return text;
}

// The first screen of a table: what its reload drew.
int visibleRows(CCTableView* table) {
  // Counts the cells the table placed in its container, which covers only the rows in view, not
  // all 200. A 370-high view of 120-high rows spans parts of four rows.
  return static_cast<int>(table->getContainer()->getChildrenCount());
}

void BM_MsgBoardFetchAndDraw(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  TillKeep::TKSettingLayer* tab = TillKeep::TKSettingLayer::shared();
  CCLayer* items = CCLayer::create();
  // Retained here and released after the loop, so the layer outlives every pool pop inside the
  // loop.
  items->retain();
  // Bound by member name before any handler runs, so the tab has a layer to lay its message items
  // in.
  tab->bindMsgTabMember("m_msgItemLayer", items);
  int rows = 0;
  for (auto _ : state) {
    // Each iteration gets its own pool, so the parsed reply, the result and the autoreleased cells
    // are freed at its pop and memory stays flat.
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* reply = TillKeep::TKJsonReply::parse(boardReply());
    // The manager is handled first; the tab's handler is then called with null, so it gets no
    // reply of its own to draw from.
    TillKeep::TKMsgManager::shared()->onGetMsgSuc(TillKeep::TKNetResult::create(0, reply));
    tab->onGetMsgSuc(nullptr);
    // Read before the pop, while the reloaded cells are still alive.
    rows = visibleRows(tab->getMsgTable()->getTableView());
    CCPoolManager::sharedPoolManager()->pop();
  }
  // Keeps the last iteration's count, to check that both benchmarks drew a comparable first
  // screen.
  state.counters["rows"] = rows;
  // Torn down before the bound layer is released.
  tab->disposeMsgTab();
  items->release();
}
BENCHMARK(BM_MsgBoardFetchAndDraw)->Unit(benchmark::kMillisecond);

// The three labels become children of the cell, and these fields only point at them for later
// setString calls.
class LabelRow : public CCTableViewCell {
 public:
  CCLabelTTF* name = nullptr;
  CCLabelTTF* time = nullptr;
  CCLabelTTF* text = nullptr;
};

// rows is a plain pointer with no retain. Each iteration points it at a list autoreleased in that
// iteration's pool.
class PlainBoard : public CCTableViewDataSource {
 public:
  CCArray* rows = nullptr;
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(600, 120); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    // A reused cell keeps its labels, so only a newly made cell builds and places them; every cell
    // gets new strings below.
    LabelRow* row = static_cast<LabelRow*>(table->dequeueCell());
    if (row == nullptr) {
      row = new LabelRow();
      row->autorelease();
      row->name = CCLabelTTF::create("", "SecOrigBB.ttf", 22);
      row->time = CCLabelTTF::create("", "SecOrigBB.ttf", 16);
      row->text = CCLabelTTF::create("", "SecOrigBB.ttf", 20);
      row->name->setPosition(CCPoint(250, 96));
      row->time->setPosition(CCPoint(470, 96));
      row->text->setPosition(CCPoint(335, 45));
      row->addChild(row->name);
      row->addChild(row->time);
      row->addChild(row->text);
    }
    // idx follows the list's order, which is the order in which the loop below walked the msgs
    // dictionary.
    auto* rec = static_cast<CCDictionary*>(rows->objectAtIndex(idx));
    row->name->setString(rec->valueForKey("u")->getCString());
    // The integer time in seconds is formatted through the game's own time helper, so this work
    // matches the game's cell.
    row->time->setString(TillKeep::CommUtil::getTime(rec->valueForKey("t")->intValue()).c_str());
    row->text->setString(rec->valueForKey("m")->getCString());
    return row;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return rows->count(); }
};

void BM_PlainLabelBoard(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  PlainBoard source;
  // Created with new and released at the end. It has no container node, so all drawing goes
  // through the data source.
  CCTableView* table = new CCTableView();
  table->initWithViewSize(CCSize(600, 370), nullptr);
  table->setDataSource(&source);
  table->setDirection(kCCScrollViewDirectionVertical);
  // Vertical and filled top-down, so row 0 sits at the top of the view, as on the board.
  table->setVerticalFillOrder(kCCTableViewFillTopDown);
  int rows = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* reply = TillKeep::TKJsonReply::parse(boardReply());
    auto* data = static_cast<CCDictionary*>(reply->objectForKey("data"));
    auto* msgs = static_cast<CCDictionary*>(data->objectForKey("msgs"));
    CCArray* list = CCArray::create();
    CCDictElement* element = nullptr;
    // Copies each message dictionary into an array the data source can index.
    CCDICT_FOREACH(msgs, element) { list->addObject(element->getObject()); }
    source.rows = list;
    // Asks the data source for the count and for cells in the visible range only.
    table->reloadData();
    rows = visibleRows(table);
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["rows"] = rows;
  // Before the release, the table is pointed at an empty array and reloaded, so it no longer reads
  // the list freed at the last pop.
  source.rows = CCArray::create();
  table->reloadData();
  table->release();
}
BENCHMARK(BM_PlainLabelBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The friend bar over 500 friends:
//   BM_FriendBar - the game's way: the friend-list reply parsed and read into
//       the session (every friend made, the list sorted: helpers first, then
//       by level), the open bar's list rebuilt on its first tab (friend cells
//       with their layout, head picture and frame, name and level star), the
//       first screen drawn.
//   BM_PlainLabelBar - the baseline: the same reply parsed, its 500 rows put
//       into an engine table of the bar's size whose cells are two plain
//       labels (name, level) set with setString, the first screen drawn.
// Compare the two means of one run (BM_FriendBar / BM_PlainLabelBar):
//   bench_game_friendbar --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "engine2d.h"
#include "extensions.h"

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKFriendLayer2;

namespace {

const int kFriends = 500;
const float kCellWidth = 150;

// Builds one friend record. Levels run 1 to 60 by (i * 7919) % 60 + 1, so i = 0 gives 1 and i = 1
// gives 60. "help" cycles 0, 1, 2, and every fifth friend is VIP.
std::string playerJson(int i) {
  return "{\"gameuid\":\"" + std::to_string(300000 + i) + "\",\"level\":\"" +
         std::to_string(1 + (i * 7919) % 60) + "\",\"help\":\"" + std::to_string(i % 3) +
         "\",\"displayname\":\"Friend " + std::to_string(i) +
         "\",\"coin\":\"100\",\"exp\":\"50\",\"facebookId\":\"\",\"isvip\":\"" +
         (i % 5 == 0 ? "1" : "0") + "\",\"photourl\":\"1\",\"sex\":\"2\"}";
}

// A friend-list reply: half friends who are life friends, half game friends.
const std::string& friendReply() {
  // Built once, on first call. Both benchmarks parse this same text, so they read identical rows.
  static const std::string text = [] {
    std::string out = "{\"data\":{\"lifefriendlist\":[";
    // Indexes 0 to 249 go into the life-friend list, and each entry after the first takes a
    // leading comma.
    for (int i = 0; i < kFriends / 2; ++i) out += (i ? "," : "") + playerJson(i);
    out += "],\"gamefriendlist\":[";
    // Indexes 250 to 499 go into the game-friend list. Only the first, 250, has no comma before
    // it.
    for (int i = kFriends / 2; i < kFriends; ++i) {
      out += (i > kFriends / 2 ? "," : "") + playerJson(i);
    }
    return out + "],\"followerCount\":\"3\",\"rewardCount\":\"1\"}}";
  }();
  return text;
}

// The static makes the director open only once per process, with the friend layer's container tag,
// whichever benchmark runs first.
bool setUp() {
  static bool ready = bench::openGameDirector(TKFriendLayer2::kContainerTag);
  return ready;
}

// Shows the bar only when it is not already showing, then runs 30 frames before checking again.
// Returns nullptr if the bar still reports not shown, and both benchmarks then skip.
TKFriendLayer2* openBar() {
  TKFriendLayer2* bar = TKFriendLayer2::shared();
  if (!bar->getIsFriendShow()) {
    TillKeep::TKPopupManager::shared()->showPopup(bar, false, nullptr, nullptr, true);
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->drawScene();
  }
  return bar->getIsFriendShow() ? bar : nullptr;
}

// Counts the cell nodes under the table's container, which is the cells made for the view, not the
// rows in the data. A null table counts 0.
int shownCells(CCTableView* table) {
  return table != nullptr ? static_cast<int>(table->getContainer()->getChildrenCount()) : 0;
}

void BM_FriendBar(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or no session");
  TKFriendLayer2* bar = openBar();
  if (bar == nullptr) return state.SkipWithError("the friend bar did not open");
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  CCDirector* director = CCDirector::sharedDirector();
  int cells = 0;
  unsigned int listed = 0;
  // Each iteration runs inside its own pool push and pop. The parsed reply and the other objects
  // autoreleased during the round go with the pop instead of piling up across iterations.
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* reply = TillKeep::TKJsonReply::parse(friendReply());
    // Reads the reply into the session, which sorts the friends. The next call then rebuilds the
    // open bar's list from the first tab.
    session->initFriendList(TillKeep::TKNetResult::create(0, reply));
    bar->showTabelView(0);
    director->drawScene();
    // Each round overwrites the two counters, so the reported figures come from the last
    // iteration.
    if (bar->getFriendTable() != nullptr) {
      cells = shownCells(bar->getFriendTable()->getTableView());
      listed = bar->getFriendTable()->getTableView()->numberOfCellsInTableView();
    }
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["cells"] = cells;
  state.counters["listed"] = listed;
}
BENCHMARK(BM_FriendBar)->Unit(benchmark::kMillisecond);

// Both labels are children of the cell. These pointers only give direct access to them when the
// cell is reused.
class LabelCell : public CCTableViewCell {
 public:
  CCLabelTTF* name = nullptr;
  CCLabelTTF* level = nullptr;
};

// The rows are set anew each iteration. The height is overwritten with the bar's view height
// before the table uses it.
class PlainBar : public CCTableViewDataSource {
 public:
  CCArray* rows = nullptr;
  float height = 150;
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(kCellWidth, height); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    // The cast holds because this source makes every cell in the table.
    auto* cell = static_cast<LabelCell*>(table->dequeueCell());
    if (cell == nullptr) {
      cell = new LabelCell();
      cell->autorelease();
      cell->name = CCLabelTTF::create("", "SecOrigBB.ttf", 18);
      cell->level = CCLabelTTF::create("", "SecOrigBB.ttf", 16);
      cell->name->setPosition(CCPoint(kCellWidth / 2, 20));
      // The level sits top right: x = 150 - 30 = 120 and y = height - 30. The name is centred at x
      // = 75, near the bottom.
      cell->level->setPosition(CCPoint(kCellWidth - 30, height - 30));
      cell->addChild(cell->name);
      cell->addChild(cell->level);
    }
    auto* rec = static_cast<CCDictionary*>(rows->objectAtIndex(idx));
    cell->name->setString(rec->valueForKey("displayname")->getCString());
    cell->level->setString(rec->valueForKey("level")->getCString());
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return rows->count(); }
};

void BM_PlainLabelBar(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or no session");
  TKFriendLayer2* bar = openBar();
  if (bar == nullptr) return state.SkipWithError("the friend bar did not open");
  // The same view size as the bar's list, shown in place of it.
  bar->showTabelView(0);
  if (bar->getFriendTable() == nullptr) return state.SkipWithError("the bar has no list");
  const CCSize view = bar->getFriendTable()->getTableView()->getViewSize();
  TillKeep::TKPopupManager::shared()->closePopup();
  bar->setIsFriendShow(false);
  CCDirector* director = CCDirector::sharedDirector();
  PlainBar source;
  source.height = view.height;
  // This function holds the reference from new. It is given up at the end, after the table leaves
  // the scene.
  CCTableView* table = new CCTableView();
  table->initWithViewSize(view, nullptr);
  table->setDataSource(&source);
  table->setDirection(kCCScrollViewDirectionHorizontal);
  director->getRunningScene()->addChild(table);
  int cells = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* reply = TillKeep::TKJsonReply::parse(friendReply());
    auto* data = static_cast<CCDictionary*>(reply->objectForKey("data"));
    CCArray* list = CCArray::create();
    // Each list is accepted either as a JSON array or as an object parsed to a dictionary. A
    // dictionary's rows come in its iteration order.
    for (const char* key : {"lifefriendlist", "gamefriendlist"}) {
      CCObject* part = data->objectForKey(key);
      if (auto* array = dynamic_cast<CCArray*>(part)) {
        list->addObjectsFromArray(array);
      } else if (auto* dict = dynamic_cast<CCDictionary*>(part)) {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dict, element) { list->addObject(element->getObject()); }
      }
    }
    // The rows array belongs to this iteration's pool, so the reload and draw happen before the
    // pop.
    source.rows = list;
    table->reloadData();
    director->drawScene();
    cells = shownCells(table);
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["cells"] = cells;
  state.counters["viewW"] = view.width;
  state.counters["viewH"] = view.height;
  // The last rows array was autoreleased into a pool that has since been popped, so an empty array
  // is set and reloaded before the table is removed and released.
  source.rows = CCArray::create();
  table->reloadData();
  table->removeFromParent();
  table->release();
}
BENCHMARK(BM_PlainLabelBar)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

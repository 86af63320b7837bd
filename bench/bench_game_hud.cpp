// The HUD and the achievements dialog:
//   BM_HudFrameAllChanging / BM_HudFrameNoneChanging - one frame's refresh of
//       the HUD ("UPDATEPLAYERACOUNT": charm, coins, cash, level and energy
//       bars with their two configuration look-ups) when every counter has
//       changed, against the same refresh when none has.
//   BM_AchievementsOpen200 / BM_PlainTable200 - building and showing the
//       achievements dialog over 200 records (layout, figures over every
//       record, the list and its visible rows), against a plain table of 200
//       label rows of the same size made and reloaded in a layer.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/GameEnv.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Both are created once in setUp and kept for the whole run. The root is retained, and the HUD is
// shown on it.
CCLayer* g_root = nullptr;
TillKeep::Gui* g_hud = nullptr;

// Sets a fixed 1024 x 768 design size and loads the configuration and English text before the HUD
// is built. Setup counts as done only if the HUD bound at least one member.
bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    gamekit::useGameResources();
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1024, 768, kResolutionExactFit);
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    g_root = CCLayer::create();
    g_root->retain();
    g_hud = new TillKeep::Gui();
    g_hud->show(g_root);
    return g_hud->getBoundMemberCount() > 0;
  }();
  return ready;
}

// When changing, step is the frame count, so every counter differs from the last frame. At frame
// 3: coin 10003, points 53, charm 303, energy 3, exp 2103. When not changing, step stays 0 and the
// same values repeat every frame.
void refreshFrames(benchmark::State& state, bool changing) {
  if (!setUp()) return state.SkipWithError("no GL context or layout");
  TillKeep::TKPlayer* p = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  // The level stays fixed, so both variants look up the same level row.
  p->level = 12;
  TillKeep::TKLevelDefault* row = nullptr;
  (void)row;
  int frame = 0;
  for (auto _ : state) {
    const int step = changing ? frame++ : 0;
    p->coin = 10000 + step;
    p->points = 50 + step % 7;
    p->charm = 300 + step % 11;
    p->visitEnergy = step % 20;
    p->exp = 2100 + step % 40;  // stays inside level 12
    g_hud->updateGui(nullptr);
  }
}

void BM_HudFrameAllChanging(benchmark::State& state) { refreshFrames(state, true); }
BENCHMARK(BM_HudFrameAllChanging);

void BM_HudFrameNoneChanging(benchmark::State& state) { refreshFrames(state, false); }
BENCHMARK(BM_HudFrameNoneChanging);

// Empties the session's list and then adds count records, so a count of 0 just clears it. IDs
// cycle through 40001 to 40010, and the score is (i * 37) % 250; i = 7 gives 259 % 250 = 9. Every
// third record gets status "1", and the rest get an empty status.
void fillAchievements(int count) {
  CCArray* list = TillKeep::TKGameObjectManager::shared()->getSession()->userAchievementList;
  list->removeAllObjects();
  for (int i = 0; i < count; ++i) {
    auto* record = TillKeep::TKUserAchievement::create();
    record->dataId = 40001 + i % 10;
    record->score = (i * 37) % 250;
    record->status = i % 3 == 0 ? "1" : "";
    list->addObject(record);
  }
}

void BM_AchievementsOpen200(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or layout");
  // The pop and push inside the loop free each dialog's autoreleased objects every round. The
  // records survive because the session list holds them.
  CCPoolManager::sharedPoolManager()->push();
  fillAchievements(200);
  for (auto _ : state) {
    TillKeep::AchievementLayer* dialog = TillKeep::AchievementLayer::create();
    dialog->setParentContainer(g_root);
    dialog->showPopup();
    benchmark::DoNotOptimize(dialog->getCompletedAchievement());
    dialog->removeFromContainer();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  fillAchievements(0);
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_AchievementsOpen200);

// Always 200 rows of 830 x 180. Each cell holds one label under tag 1, which is looked up again
// when the cell is reused.
class LabelRows : public CCTableViewDataSource {
 public:
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(830, 180); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = new CCTableViewCell();
      cell->autorelease();
      cell->addChild(CCLabelTTF::create("", "SecOrigBB.ttf", 24), 0, 1);
    }
    static_cast<CCLabelTTF*>(cell->getChildByTag(1))
        ->setString(("Row " + std::to_string(idx)).c_str());
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return 200; }
};

void BM_PlainTable200(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or layout");
  LabelRows rows;
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    CCLayer* layer = CCLayer::create();
    g_root->addChild(layer);
    auto* table = new CCTableView();
    // At 180 per row, a 400-high view spans at most three rows at a time.
    table->initWithViewSize(CCSize(830, 400), nullptr);
    table->setDataSource(&rows);
    table->setDirection(kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    layer->addChild(table);
    table->reloadData();
    // The layer now holds the table, so removing the layer with cleanup takes the table with it.
    table->release();
    layer->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PlainTable200);

}  // namespace

BENCHMARK_MAIN();

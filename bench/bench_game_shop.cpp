// The shop:
//   BM_ShopOpenLargestTab / BM_ShopLayoutAlone - building and showing the shop
//       on its largest tab (the layout, the tab lists, the list and the cells
//       of the first screen with their icons and texts), against loading the
//       shop's layout file alone into the same container.
//   BM_ShopScroll300 / BM_PlainSpriteScroll300 - one frame of a 300-item tab
//       scrolled by a cell's width a frame (cells drawn anew as they come in,
//       the frame drawn), against the same table of plain sprite cells.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/GameEnv.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

CCLayer* g_root = nullptr;

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    gamekit::useGameResources();
    CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1024, 768, kResolutionExactFit);
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKTextureController::shared();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    TillKeep::TKGameObjectManager::shared()->getActivePlayer()->level = 30;
    g_root = CCLayer::create();
    g_root->retain();
    CCScene* scene = CCScene::create();
    scene->addChild(g_root);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->drawScene();
    return true;
  }();
  return ready;
}

int largestTab(TillKeep::ShopUI* shop) {
  int best = 0;
  for (int tab = 1; tab < TillKeep::ShopUI::kTabs; ++tab) {
    if (shop->getTabList(tab).size() > shop->getTabList(best).size()) best = tab;
  }
  return best;
}

void BM_ShopOpenLargestTab(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  TillKeep::ShopUI* shop = TillKeep::ShopUI::shared();
  shop->setParentContainer(g_root);
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    shop->refreshItemData();
    shop->scrollToItem(largestTab(shop), 0, false);
    shop->showPopup();
    CCDirector::sharedDirector()->drawScene();
    benchmark::DoNotOptimize(shop->getListView());
    shop->removeFromContainer();
    shop->onReloadCCB();  // the next showing builds everything again
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ShopOpenLargestTab)->Unit(benchmark::kMicrosecond);

class LayoutOnly : public TillKeep::GameUIFactory {
 public:
  void initialize() override {}
};

void BM_ShopLayoutAlone(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    auto* dialog = new LayoutOnly();
    dialog->init();
    dialog->setCCBFileName("shopUI.ccbi");
    dialog->setPopupTag(2402);
    dialog->setModal(false);
    dialog->setParentContainer(g_root);
    dialog->showPopup();
    CCDirector::sharedDirector()->drawScene();
    dialog->removeFromContainer();
    dialog->release();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ShopLayoutAlone)->Unit(benchmark::kMicrosecond);

// A tab of 300 rows: the catalogue's shop rows repeated.
void fillTab(TillKeep::ShopUI* shop, std::vector<TillKeep::TKDBBaseDefault*>& rows) {
  std::vector<TillKeep::TKDBBaseDefault*> all;
  TillKeep::TKDatabaseDefault::shared()->getShopItemList(all);
  rows.clear();
  for (std::size_t i = 0; rows.size() < 300 && !all.empty(); ++i) rows.push_back(all[i % all.size()]);
  (void)shop;
}

class SpriteCell : public TillKeep::TKCellBase {
 public:
  static SpriteCell* create() {
    auto* cell = new SpriteCell();
    cell->init();
    cell->autorelease();
    cell->sprite = TillKeep::TKTextureController::shared()->createSpriteTryFromSheet("100021.png");
    cell->sprite->setPosition(CCPoint(111, 140));
    cell->addChild(cell->sprite);
    return cell;
  }
  void drawCell(int index) override {
    const std::string frame = std::to_string(g_ids[static_cast<std::size_t>(index) % g_ids.size()]) + ".png";
    if (CCSpriteFrame* f = TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
      sprite->setDisplayFrame(f);
    }
  }
  static std::vector<int> g_ids;
  CCSprite* sprite = nullptr;
};
std::vector<int> SpriteCell::g_ids;

template <class Cell>
void scrollFrames(benchmark::State& state, TillKeep::TKTableViewExt<Cell>* list) {
  list->setProperty(300, kCCScrollViewDirectionHorizontal, 986, 280, 223, 280);
  g_root->addChild(list);
  int frame = 0;
  for (auto _ : state) {
    const int first = frame % 290;
    list->getTableView()->setContentOffset(CCPoint(-223.0f * first, 0), false);
    CCDirector::sharedDirector()->drawScene();
    ++frame;
  }
  list->removeFromParentAndCleanup(true);
}

void BM_ShopScroll300(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  TillKeep::ShopUI* shop = TillKeep::ShopUI::shared();
  shop->refreshItemData();
  shop->scrollToItem(5, 0, false);
  auto& rows = const_cast<std::vector<TillKeep::TKDBBaseDefault*>&>(shop->getTabList(5));
  const std::vector<TillKeep::TKDBBaseDefault*> saved = rows;
  fillTab(shop, rows);
  CCPoolManager::sharedPoolManager()->push();
  scrollFrames(state, TillKeep::TKTableViewExt<TillKeep::ShopItem>::create());
  CCPoolManager::sharedPoolManager()->pop();
  rows = saved;
}
BENCHMARK(BM_ShopScroll300)->Unit(benchmark::kMicrosecond);

void BM_PlainSpriteScroll300(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context");
  std::vector<TillKeep::TKDBBaseDefault*> all;
  TillKeep::TKDatabaseDefault::shared()->getShopItemList(all);
  SpriteCell::g_ids.clear();
  for (TillKeep::TKDBBaseDefault* row : all) SpriteCell::g_ids.push_back(row->id);
  CCPoolManager::sharedPoolManager()->push();
  scrollFrames(state, TillKeep::TKTableViewExt<SpriteCell>::create());
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PlainSpriteScroll300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The shop dialog, over the game's configuration with 300 decorations added
// to its decorations' tab (ids 900000 up, drawn with the pictures of the
// game's own decorations), which makes that tab the largest:
//   BM_ShopOpenLargestTab - opening the shop on that tab: its layout read
//       anew, the tab lists, the list with the cells of the first screen and
//       one draw of it (the icons' pictures loaded by then).
//   BM_ShopLayoutAlone    - the baseline: the same layout read for an owner
//       that binds nothing, and drawn once.
//   BM_ShopScrollFrame    - one frame of scrolling that tab: the list moved
//       by 20 points (cells leaving are reused and drawn for the rows
//       coming in) and the dialog drawn.
//   BM_PlainSpriteScrollFrame - the baseline: a table of the same size and
//       cell count whose cells are one plain sprite of the same pictures,
//       moved and drawn the same way.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKCCBHelper.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/GameEnv.h"
#include "shaders/ccQuadBatch.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

const int kAdded = 300;
const int kFirstAdded = 900000;
const int kDecorationTab = 5;
const float kStep = 20.0f;
// The game's decorations whose pictures the added rows borrow.
const char* const kPictures[] = {"290001.png", "290005.png", "290009.png", "231000.png"};

CCLayer* g_root = nullptr;

// The game's configuration with `kAdded` decorations more, sold in the
// decorations' tab from level 1.
std::string configurationWithDecorations() {
  std::ifstream in(gamekit::gameResourceDir() + "database.local.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string xml = text.str();
  std::string rows;
  for (int i = 0; i < kAdded; ++i) {
    rows += "  <Building id=\"" + std::to_string(kFirstAdded + i) +
            "\" name=\"fence\" type=\"decoration\" grid=\"1,1\" in_store=\"5\" coin_cost=\"" +
            std::to_string(10 + i) + "\" unlock_level=\"1\"/>\n";
  }
  const std::size_t last = xml.rfind("<Building ");
  const std::size_t end = last == std::string::npos ? std::string::npos : xml.find('\n', last);
  if (end == std::string::npos) return xml;
  xml.insert(end + 1, rows);
  return xml;
}

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    gamekit::useGameResources();
    gamekit::useConfigurationDocument(configurationWithDecorations());
    CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1024, 768, kResolutionExactFit);
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    TillKeep::TKGameObjectManager::shared()->getActivePlayer()->level = 30;
    // The added decorations show the pictures of real ones: frames of the
    // icons' sheet under their names.
    CCSpriteFrame* first =
        TillKeep::TKTextureController::shared()->createSpriteFrameFromSheet(kPictures[0]);
    CCDictionary* sheet = CCDictionary::createWithContentsOfFile("items.plist");
    auto* known = sheet != nullptr ? dynamic_cast<CCDictionary*>(sheet->objectForKey("frames"))
                                   : nullptr;
    if (first == nullptr || known == nullptr) return false;
    CCDictionary* frames = CCDictionary::create();
    for (int i = 0; i < kAdded; ++i) {
      CCObject* frame = known->objectForKey(kPictures[i % 4]);
      if (frame == nullptr) return false;
      frames->setObject(frame, std::to_string(kFirstAdded + i) + ".png");
    }
    CCDictionary* added = CCDictionary::create();
    added->setObject(frames, "frames");
    if (CCObject* metadata = sheet->objectForKey("metadata")) added->setObject(metadata, "metadata");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(
        added, first->getTexture());
    g_root = CCLayer::create();
    g_root->retain();
    return true;
  }();
  return ready;
}

// One draw of `node` into the current frame buffer.
void draw(CCNode* node) {
  glClear(GL_COLOR_BUFFER_BIT);
  node->visit();
  engine2d::ccQuadBatchFlush();  // what the director's frame end does
  glFinish();
}

TillKeep::ShopUI* openShop() {
  TillKeep::ShopUI* shop = TillKeep::ShopUI::shared();
  shop->setParentContainer(g_root);
  shop->scrollToItem(kDecorationTab, 0, false);
  shop->showPopup();
  return shop;
}

void BM_ShopOpenLargestTab(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or pictures");
  TillKeep::ShopUI* shop = openShop();
  std::size_t largest = 0;
  for (int tab = 0; tab < TillKeep::ShopUI::kTabs; ++tab) {
    largest = std::max(largest, shop->getTabList(tab).size());
  }
  if (shop->getTabList(kDecorationTab).size() != largest || largest < kAdded) {
    return state.SkipWithError("the decorations' tab is not the largest");
  }
  shop->removeFromContainer();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    shop->onReloadCCB();  // the layout is read again, as on a first showing
    openShop();
    draw(g_root);
    state.PauseTiming();
    shop->removeFromContainer();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    state.ResumeTiming();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ShopOpenLargestTab)->Unit(benchmark::kMillisecond);

// An owner of the shop's layout that binds nothing.
class Owner : public TillKeep::GameUIFactory {};

void BM_ShopLayoutAlone(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or pictures");
  Owner owner;
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    CCNode* root = TillKeep::readCCBFile("shopUI.ccbi", &owner);
    if (root == nullptr) {
      state.SkipWithError("layout not read");
      break;
    }
    g_root->addChild(root);
    draw(g_root);
    state.PauseTiming();
    root->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    state.ResumeTiming();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ShopLayoutAlone)->Unit(benchmark::kMillisecond);

// One scroll frame of `table` inside `drawn`: 20 points on, back to the
// start past the end.
void scrollFrame(CCTableView* table, CCNode* drawn, float& x) {
  x -= kStep;
  if (x < table->minContainerOffset().x) x = 0;
  table->setContentOffset(CCPoint(x, 0));
  draw(drawn);
}

void BM_ShopScrollFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or pictures");
  CCPoolManager::sharedPoolManager()->push();
  TillKeep::ShopUI* shop = openShop();
  CCTableView* table = shop->getListView() != nullptr ? shop->getListView()->getTableView()
                                                      : nullptr;
  if (table == nullptr || shop->getCurListEx().size() < kAdded) {
    CCPoolManager::sharedPoolManager()->pop();
    return state.SkipWithError("no list");
  }
  float x = 0;
  for (auto _ : state) scrollFrame(table, g_root, x);
  state.counters["cells"] = static_cast<double>(shop->getCurListEx().size());
  shop->removeFromContainer();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ShopScrollFrame)->Unit(benchmark::kMicrosecond);

// The baseline's cells: one sprite each, the same pictures in turn.
class SpriteCells : public CCTableViewDataSource {
 public:
  explicit SpriteCells(unsigned int count) : count_(count) {}
  CCSize cellSizeForTable(CCTableView*) override {
    return CCSize(TillKeep::ShopUI::kCellWidth, TillKeep::ShopUI::kCellHeight);
  }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = new CCTableViewCell();
      cell->autorelease();
      CCSprite* picture = CCSprite::create();
      picture->setPosition(
          CCPoint(TillKeep::ShopUI::kCellWidth / 2.0f, TillKeep::ShopUI::kCellHeight / 2.0f));
      cell->addChild(picture, 0, 1);
    }
    auto* picture = static_cast<CCSprite*>(cell->getChildByTag(1));
    picture->setDisplayFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
        (std::to_string(kFirstAdded + idx % kAdded) + ".png").c_str()));
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return count_; }

 private:
  unsigned int count_;
};

void BM_PlainSpriteScrollFrame(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or pictures");
  CCPoolManager::sharedPoolManager()->push();
  // As many cells as the shop's tab holds.
  TillKeep::ShopUI* shop = openShop();
  const unsigned int count = static_cast<unsigned int>(shop->getCurListEx().size());
  shop->removeFromContainer();
  SpriteCells cells(count);
  CCTableView* table = new CCTableView();
  table->initWithViewSize(CCSize(TillKeep::ShopUI::kViewWidth, TillKeep::ShopUI::kViewHeight),
                          nullptr);
  table->setDataSource(&cells);
  table->setDirection(kCCScrollViewDirectionHorizontal);
  table->reloadData();
  g_root->addChild(table);
  float x = 0;
  for (auto _ : state) scrollFrame(table, g_root, x);
  state.counters["cells"] = static_cast<double>(count);
  table->removeFromParentAndCleanup(true);
  table->release();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PlainSpriteScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

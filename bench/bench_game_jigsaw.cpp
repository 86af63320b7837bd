// Building a jigsaw page.
//
// One iteration empties the board's layer and fills it again with 36
// square buttons at the board's places:
//   BM_PlainSpriteButtons - 36 buttons of one background sprite each (the
//                           locked piece), no state looks, tags or actions:
//                           the baseline.
//   BM_JigsawSquares      - the board's squares (createKeyPuzzle): each with
//                           its shape's look, tag and action, the unlocked
//                           and marker looks for every state where they
//                           apply, then the price of the locked squares and
//                           the rest button's texts (onLockList,
//                           refreshKeyBtn).
//   BM_JigsawPage         - the whole page build (onLoadPuzzleData): the
//                           squares, the picture, the page's texts and the
//                           marker's skeleton.
// The page has squares 1, 2 and 8 unlocked and the marker on square 8.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKJigsawDlg;

namespace {

CCDictionary* dict(std::initializer_list<std::pair<const char*, CCObject*>> entries) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& [key, value] : entries) d->setObject(value, key);
  return d;
}
CCString* str(const std::string& text) { return CCString::create(text); }

// The board dialog with its layout loaded and a page of the model to show.
TKJigsawDlg* board() {
  static TKJigsawDlg* made = []() -> TKJigsawDlg* {
    if (!bench::openOffscreenDirector()) return nullptr;
    gamekit::useGameResources();
    TillKeep::TKDatabaseDefault::shared();
    static CCNode* container = [] {
      CCNode* node = new CCNode();
      gamekit::setContainer(2400, node);
      return node;
    }();
    (void)container;
    TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
    if (session == nullptr || session->jigsaw == nullptr) return nullptr;
    TillKeep::TKGameJigsaw* jigsaw = session->jigsaw;
    jigsaw->setData(dict({{"record", dict({{"rewardnumber", str("1300")},
                                           {"havetimes", str("3")},
                                           {"allTimes", str("5")},
                                           {"numberExchange", str("500")}})},
                          {"canPlay", str("10051|0|10038|0|10039|0")}}));
    CCDictionary* rows = CCDictionary::create();
    for (int n = 1; n <= 36; ++n) {
      rows->setObject(dict({{"c", str("50")}, {"p", str(std::to_string(2 + n % 4))},
                            {"rp1", str("100021|45|60|100022|4|30")},
                            {"rp2", str("100021|11|70|100022|2|30")},
                            {"exp", str("5")}, {"t", str("30")}}),
                      std::to_string(n));
    }
    jigsaw->setDataTwo(rows, dict({{"nowstep", str("8")}, {"itemid", str("10051")},
                                   {"unlockstep", str("1,2,8")}, {"a_character", str("3")},
                                   {"getaward", str("0")}, {"xiyou", str("Rare")},
                                   {"int_a", str("0")}, {"passed", str("1")}}));
    jigsaw->setAniIndex(0);
    TKJigsawDlg* dialog = TKJigsawDlg::shared();
    dialog->preload();
    if (dialog->getItemLayer() == nullptr) return nullptr;
    dialog->initialize();
    return dialog;
  }();
  return made;
}

void BM_PlainSpriteButtons(benchmark::State& state) {
  TKJigsawDlg* dialog = board();
  if (dialog == nullptr) return state.SkipWithError("no GL context or layout");
  CCLayer* layer = dialog->getItemLayer();
  TillKeep::TKTextureController* textures = TillKeep::TKTextureController::shared();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    layer->removeAllChildrenWithCleanup(true);
    for (int i = 0; i < 36; ++i) {
      CCControlButton* button = CCControlButton::create(
          textures->createScale9Sprite(TillKeep::buttonImage[i] == 1 ? "puzzle1.png" : "puzzle2.png"));
      button->setPosition(TKJigsawDlg::squarePosition(i + 1));
      layer->addChild(button);
    }
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PlainSpriteButtons);

void BM_JigsawSquares(benchmark::State& state) {
  TKJigsawDlg* dialog = board();
  if (dialog == nullptr) return state.SkipWithError("no GL context or layout");
  CCLayer* layer = dialog->getItemLayer();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    layer->removeAllChildrenWithCleanup(true);
    dialog->createKeyPuzzle();
    dialog->refreshKeyBtn();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_JigsawSquares);

void BM_JigsawPage(benchmark::State& state) {
  TKJigsawDlg* dialog = board();
  if (dialog == nullptr) return state.SkipWithError("no GL context or layout");
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    dialog->onLoadPuzzleData();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_JigsawPage);

}  // namespace

BENCHMARK_MAIN();

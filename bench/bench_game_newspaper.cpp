// The newspaper's page turn against its still spread:
//   BM_SpreadStatic - one frame of the open newspaper (nine offers, page 1).
//   BM_SpreadDragged - one frame while a finger drags the right half across
//       the spread: the touch's move (the first step lays the leaf and the
//       half below out; every step moves the leaf's camera), then the frame
//       with the turning leaf drawn in 3-D.
// Goal: a dragged frame costs at most twice a still one. Compare the two
// means of the same run:
//   bench_game_newspaper --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "engine2d.h"
#include "gamekit/GameSceneKit.h"

using namespace engine2d;
using TillKeep::Newspaper;

namespace {

CCDictionary* offers(int count) {
  CCDictionary* list = CCDictionary::create();
  for (int i = 0; i < count; ++i) {
    CCDictionary* e = CCDictionary::create();
    e->setObject(CCString::create(i % 2 == 0 ? "320001" : "100001"), "itemid");
    e->setObject(CCString::create(std::to_string(5 + i)), "price");
    e->setObject(CCString::create(std::to_string(1 + i % 9)), "itemcnt");
    e->setObject(CCString::create("seller " + std::to_string(i)), "uname");
    e->setObject(CCString::create(std::to_string(100002 + i)), "gameuid");
    list->setObject(e, std::to_string(i));
  }
  return list;
}

// The newspaper shown in a scene of its own, or null without GL.
Newspaper* openPaper() {
  static Newspaper* paper = []() -> Newspaper* {
    if (!bench::openOffscreenDirector()) return nullptr;
    CCFileUtils::sharedFileUtils()->setSearchPaths({std::string(FARM_SOURCE_DIR) + "/Resources/"});
    TillKeep::TKTextureController::shared()->reloadFrameIndex();
    CCScene* scene = CCScene::create();
    CCNode* popups = CCNode::create();
    scene->addChild(popups);
    gamekit::setContainer(2400, popups);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->drawScene();
    Newspaper* p = Newspaper::shared();
    CCDictionary* list = offers(9);
    p->setNextNewsPaperList(list);
    p->setNewsPaperList();
    TillKeep::TKPopupManager::shared()->showPopup(p, true, nullptr, nullptr, true);
    p->refreshNews();
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->drawScene();  // open effect over
    if (!p->isShown()) std::fprintf(stderr, "newspaper not shown\n");
    return p->isShown() ? p : nullptr;
  }();
  return paper;
}

CCTouch* touchAt(float x, float y) {
  CCTouch* touch = new CCTouch();
  touch->autorelease();
  touch->setTouchInfo(1, x, CCDirector::sharedDirector()->getWinSize().height - y);
  return touch;
}

void BM_SpreadStatic(benchmark::State& state) {
  if (openPaper() == nullptr) return state.SkipWithError("no GL context or no newspaper");
  CCDirector* director = CCDirector::sharedDirector();
  for (auto _ : state) director->drawScene();
}
BENCHMARK(BM_SpreadStatic)->Unit(benchmark::kMicrosecond);

void BM_SpreadDragged(benchmark::State& state) {
  Newspaper* paper = openPaper();
  if (paper == nullptr) return state.SkipWithError("no GL context or no newspaper");
  CCDirector* director = CCDirector::sharedDirector();
  const CCSize win = director->getWinSize();
  const float startX = win.width * 0.9f, y = win.height / 2;
  CCPoolManager::sharedPoolManager()->push();
  int frame = 0;
  paper->ccTouchBegan(touchAt(startX, y), nullptr);
  for (auto _ : state) {
    // Progress 0 to 0.68 and back: never the automatic turn.
    const int step = frame % 68;
    const float t = (frame / 68) % 2 == 0 ? step / 100.0f : (68 - step) / 100.0f;
    paper->ccTouchMoved(touchAt(startX - 50 - 150 * t, y), nullptr);
    director->drawScene();
    if (++frame % 256 == 0) {
      CCPoolManager::sharedPoolManager()->pop();
      CCPoolManager::sharedPoolManager()->push();
    }
  }
  CCPoolManager::sharedPoolManager()->pop();
  paper->changePageCallBack();  // the leaf put away for the next run
}
BENCHMARK(BM_SpreadDragged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

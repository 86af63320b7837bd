// The UI framework's hot paths against the engine calls beneath them:
//   BM_ImageLookup / BM_FrameCacheLookup - a sprite of a sheet image that is
//       already in the frame cache through the game's lookup
//       (createSpriteTryFromSheet), against the frame cache look-up and
//       CCSprite::createWithSpriteFrame directly.
//   BM_UniformCurveUpdate / BM_PlainCurveUpdate - one frame of the
//       constant-speed curve move against the engine's curve move.
//   BM_PopupShowClose/0 / BM_LayoutAttachDetach - a modal dialog shown and
//       closed through the popup manager (kept layout, backdrop, sounds,
//       notifications, open effect), against attaching and detaching the same
//       kept layout in a plain colour layer. BM_PopupShowClose/1 is the same
//       on a small screen, where every close frees the layout.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKUniformBezierBy.h"
#include "Util/Conf/TKGlobalData.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "gamekit/GameSceneKit.h"

using namespace engine2d;

namespace {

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

void BM_ImageLookup(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  TillKeep::TKTextureController* images = TillKeep::TKTextureController::shared();
  CCPoolManager::sharedPoolManager()->push();
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(images->createSpriteTryFromSheet("sheet_red.png"));
    if (++n % 1000 == 0) {
      CCPoolManager::sharedPoolManager()->pop();
      CCPoolManager::sharedPoolManager()->push();
    }
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ImageLookup);

void BM_FrameCacheLookup(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  CCPoolManager::sharedPoolManager()->push();
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CCSprite::createWithSpriteFrame(frames->spriteFrameByName("sheet_red.png")));
    if (++n % 1000 == 0) {
      CCPoolManager::sharedPoolManager()->pop();
      CCPoolManager::sharedPoolManager()->push();
    }
  }
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_FrameCacheLookup);

ccBezierConfig curve() {
  ccBezierConfig c;
  c.controlPoint_1 = CCPoint(5, 80);
  c.controlPoint_2 = CCPoint(20, 160);
  c.endPosition = CCPoint(300, 40);
  return c;
}

template <class Move>
void curveFrames(benchmark::State& state) {
  CCNode* node = new CCNode();
  Move* move = Move::create(1.0f, curve());
  move->retain();
  move->startWithTarget(node);
  int frame = 0;
  for (auto _ : state) {
    move->update(static_cast<float>(frame) / 60.0f);
    frame = (frame + 1) % 61;
  }
  benchmark::DoNotOptimize(node->getPosition());
  move->release();
  node->release();
}

void BM_UniformCurveUpdate(benchmark::State& state) {
  curveFrames<TillKeep::TKUniformBezierBy>(state);
}
BENCHMARK(BM_UniformCurveUpdate);

void BM_PlainCurveUpdate(benchmark::State& state) { curveFrames<CCBezierBy>(state); }
BENCHMARK(BM_PlainCurveUpdate);

class BenchDialog : public TillKeep::GameUIFactory {
 public:
  BenchDialog() {
    setCCBFileName("ui_test_dialog.ccbi");
    setPopupTag(2450);
  }
};

void BM_PopupShowClose(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  // The manager keeps the popup container it finds first: one for the process.
  static CCNode* container = [] {
    CCNode* node = new CCNode();
    gamekit::setContainer(2400, node);
    return node;
  }();
  // A window over 480 points wide: the dialog keeps its layout between shows
  // (on small screens every close frees it and every show reads it again).
  TillKeep::TKGlobalData::shared()->smallScreen = state.range(0) != 0;
  BenchDialog* dialog = new BenchDialog();
  TillKeep::TKPopupManager* manager = TillKeep::TKPopupManager::shared();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    manager->showPopup(dialog, true, nullptr, nullptr, true);
    manager->closePopup();
    // The closed backdrop would fade out over the next frames.
    container->removeAllChildrenWithCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
  dialog->release();
  TillKeep::TKGlobalData::shared()->smallScreen = false;
}
BENCHMARK(BM_PopupShowClose)->Arg(0)->Arg(1);

void BM_LayoutAttachDetach(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("no GL context or images");
  CCNode* container = new CCNode();
  BenchDialog* owner = new BenchDialog();
  owner->preload();
  CCNode* layout = owner->getDisplyObject();
  CCPoolManager::sharedPoolManager()->push();
  for (auto _ : state) {
    CCLayerColor* veil = CCLayerColor::create(ccc4(0, 0, 0, 150));
    veil->addChild(layout);
    container->addChild(veil, 2450, 2450);
    veil->removeChild(layout, true);
    container->removeAllChildrenWithCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
  }
  CCPoolManager::sharedPoolManager()->pop();
  owner->release();
  container->release();
}
BENCHMARK(BM_LayoutAttachDetach);

}  // namespace

BENCHMARK_MAIN();

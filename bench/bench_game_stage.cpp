// The farm stage's drawing cost.
//
// Background: the 1,180 scenery pieces and the grass ground at the minimum
// zoom of a 1024 x 768 window, drawn through the four sprite batches the
// game uses, against the same pieces as separate sprites (the baseline).
// Counters: draw calls per frame ("draws") besides the CPU time per frame.
//
// Empty stage: a frame of the game scene layer (stage with its background,
// viewport, interface layer) at the default zoom, against the floor of one
// window-sized sprite.
//
// Results and ratios: bench/README.md.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "View/Layer/IsoStage/TKLayerBG.h"
#include "View/Scene/TKGameScene.h"
#include "engine2d.h"
#include "platform/linux/CCFileUtilsLinux.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKLayerBG;

namespace {

const float kMinZoom = 0.27f;  // the game's minimum on a 1024 x 768 window

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    engine2d::CCDirector::sharedDirector()->setOpenGLView(engine2d::CCEGLView::sharedOpenGLView());
    engine2d::CCFileUtilsLinux::setResourceRoot(std::string(FARM_SOURCE_DIR) + "/Resources/");
    return true;
  }();
  return ready;
}

// Runs `scene` and draws frames while the benchmark runs.
void drawFrames(benchmark::State& state, engine2d::CCScene* scene) {
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  if (director->getRunningScene() == nullptr) {
    director->runWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
  director->drawScene();  // the scene takes over
  unsigned long draws = 0;
  for (auto _ : state) {
    engine2d::g_uNumberOfDraws = 0;
    director->drawScene();
    draws += engine2d::g_uNumberOfDraws;
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
}

// The background at the minimum zoom, centred.
CCNode* background(bool batched) {
  TKLayerBG* bg = TKLayerBG::create();
  if (batched) return bg;
  // The same pieces as separate sprites, in nodes that stand as the batches.
  CCNode* plain = CCNode::create();
  plain->setContentSize(bg->getContentSize());
  engine2d::CCArray* children = bg->getChildren();
  for (unsigned int i = 0; i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    auto* batch = dynamic_cast<engine2d::CCSpriteBatchNode*>(child);
    if (batch == nullptr) {  // the ground
      auto* ground = static_cast<engine2d::CCSprite*>(child);
      auto* copy = engine2d::CCSprite::createWithTexture(ground->getTexture(), ground->getTextureRect());
      copy->setAnchorPoint(CCPoint(0, 0));
      plain->addChild(copy);
      continue;
    }
    CCNode* group = CCNode::create();
    group->setPosition(batch->getPosition());
    group->setRotationX(batch->getRotationX());
    group->setRotationY(batch->getRotationY());
    engine2d::CCArray* pieces = batch->getChildren();
    for (unsigned int j = 0; pieces != nullptr && j < pieces->count(); ++j) {
      auto* piece = static_cast<engine2d::CCSprite*>(pieces->objectAtIndex(j));
      auto* copy = engine2d::CCSprite::createWithSpriteFrame(piece->displayFrame());
      copy->setPosition(piece->getPosition());
      copy->setAnchorPoint(piece->getAnchorPoint());
      copy->setScaleX(piece->getScaleX());
      copy->setScaleY(piece->getScaleY());
      group->addChild(copy);
    }
    plain->addChild(group);
  }
  return plain;
}

void BackgroundAtMinimumZoom(benchmark::State& state, bool batched) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  engine2d::CCScene* scene = engine2d::CCScene::create();
  CCNode* bg = background(batched);
  bg->setScale(kMinZoom);
  bg->setPosition(CCPoint(512 - 7971 * kMinZoom / 2, 384 - 4412 * kMinZoom / 2));
  scene->addChild(bg);
  drawFrames(state, scene);
}

void BM_BackgroundBatched(benchmark::State& state) { BackgroundAtMinimumZoom(state, true); }
void BM_BackgroundUnbatched(benchmark::State& state) { BackgroundAtMinimumZoom(state, false); }

void BM_EmptyStageAtDefaultZoom(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  engine2d::CCScene* scene = engine2d::CCScene::create();
  TillKeep::TKGameScene* game = TillKeep::TKGameScene::create();
  scene->addChild(game, 0, TillKeep::TKGameScene::kRootLayerTag);
  drawFrames(state, scene);
}

void BM_SpriteFloor(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  engine2d::CCScene* scene = engine2d::CCScene::create();
  engine2d::CCSprite* floor = engine2d::CCSprite::create("newgrass.png");
  floor->setAnchorPoint(CCPoint(0, 0));
  floor->setScaleX(1024.0f / floor->getContentSize().width);
  floor->setScaleY(768.0f / floor->getContentSize().height);
  scene->addChild(floor);
  drawFrames(state, scene);
}

}  // namespace

BENCHMARK(BM_BackgroundBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundUnbatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyStageAtDefaultZoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

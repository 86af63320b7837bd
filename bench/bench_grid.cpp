// Off-screen drawing costs, on a headless GL context (SDL's offscreen driver,
// Mesa), 480 x 320 window. Every iteration draws one frame of the same scene
// (a gradient layer and 500 moving sprites under a batch node) and waits for
// it with glFinish; the time is the CPU time of the calling thread.
//   BM_FrameWithoutGrid         - the scene drawn straight to the screen.
//   BM_FrameWithActiveGrid      - the same scene through an active 18 x 12
//                                 tiled grid (the fade transition's grid at
//                                 this window size), its tiles moved by a
//                                 fade-down step every frame: one extra
//                                 render pass into the grab texture and one
//                                 indexed draw of the mesh.
//   BM_SpritesToScreen          - the 500 sprites alone, drawn to the screen.
//   BM_SpritesIntoRenderTexture - the same sprites redrawn every frame into a
//                                 512 x 512 render texture (cleared first),
//                                 which is then shown on the screen.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "engine2d.h"
#include "shaders/ccQuadBatch.h"

using namespace engine2d;

using bench::xOf;
using bench::yOf;

namespace {

constexpr int kSprites = 500;

CCTexture2D* g_texture = nullptr;

bool setUpOnce() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;

    std::vector<unsigned char> px(16 * 16 * 4, 200);
    g_texture = new CCTexture2D();
    return g_texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16,
                                   CCSize(16, 16));
  }();
  return ready;
}

// The sprites under one batch node, moved every frame.
struct Sprites {
  CCSpriteBatchNode* batch = nullptr;
  std::vector<CCSprite*> sprites;

  Sprites() {
    batch = CCSpriteBatchNode::createWithTexture(g_texture, kSprites);
    batch->retain();
    for (int i = 0; i < kSprites; ++i) {
      CCSprite* s = CCSprite::createWithTexture(g_texture);
      s->setAnchorPoint(CCPoint(0, 0));
      batch->addChild(s);
      sprites.push_back(s);
    }
  }
  ~Sprites() { batch->release(); }

  void move(int f) {
    for (int i = 0; i < kSprites; ++i) {
      sprites[i]->setPosition(CCPoint(xOf(i, f), yOf(i, f)));
    }
  }
};

void startFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLLoadIdentity();
}

void runFrame(benchmark::State& state, bool withGrid) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  CCNode* root = CCNode::create();
  root->retain();
  root->addChild(CCLayerGradient::create(ccc4(250, 200, 60, 255), ccc4(200, 60, 120, 255)));
  Sprites sprites;
  root->addChild(sprites.batch);
  CCFadeOutDownTiles* fade = nullptr;
  if (withGrid) {
    fade = CCFadeOutDownTiles::create(1, CCTransitionFadeTR::gridSizeForWindow(CCSize(480, 320)));
    fade->retain();
    fade->startWithTarget(root);
  }
  CCPoolManager::sharedPoolManager()->pop();
  int f = 0;
  for (auto _ : state) {
    sprites.move(++f);
    if (fade) {
      fade->update(static_cast<float>(f % 100) / 100.0f);
    }
    startFrame();
    root->visit();
    ccQuadBatchFlush();  // what the director's frame end does
    glFinish();
  }
  CC_SAFE_RELEASE(fade);
  root->release();
}

void BM_FrameWithoutGrid(benchmark::State& state) { runFrame(state, false); }
void BM_FrameWithActiveGrid(benchmark::State& state) { runFrame(state, true); }

void runSprites(benchmark::State& state, bool intoTexture) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  Sprites sprites;
  CCRenderTexture* rt = nullptr;
  if (intoTexture) {
    rt = CCRenderTexture::create(512, 512);
    if (rt == nullptr) {
      state.SkipWithError("no render texture");
      return;
    }
    rt->retain();
    rt->setPosition(CCPoint(240, 160));
  }
  CCPoolManager::sharedPoolManager()->pop();
  int f = 0;
  for (auto _ : state) {
    sprites.move(++f);
    startFrame();
    if (rt) {
      rt->beginWithClear(0, 0, 0, 0);
      sprites.batch->visit();
      rt->end();
      rt->visit();
    } else {
      sprites.batch->visit();
    }
    ccQuadBatchFlush();
    glFinish();
  }
  CC_SAFE_RELEASE(rt);
}

void BM_SpritesToScreen(benchmark::State& state) { runSprites(state, false); }
void BM_SpritesIntoRenderTexture(benchmark::State& state) { runSprites(state, true); }

}  // namespace

BENCHMARK(BM_FrameWithoutGrid);
BENCHMARK(BM_FrameWithActiveGrid);
BENCHMARK(BM_SpritesToScreen);
BENCHMARK(BM_SpritesIntoRenderTexture);
BENCHMARK_MAIN();

// Layout reading and timelines, on a headless GL context (SDL's offscreen
// driver, Mesa); CPU time of the calling thread.
//   BM_ReadLayout500      - a 500-node dialog (100 rows: a colour layer with
//                           three sprites and a plain node) read from its
//                           .ccbi bytes by CCBReader with the shared loaders.
//   BM_BuildTreeInCode    - the same tree built with the same classes and
//                           setters in code. The lower bound for reading.
//   BM_StartTimeline200   - runAnimationsForSequenceNamed on a layout whose
//                           sequence animates 200 properties (50 nodes x
//                           position, scale, rotation, opacity; 3 keyframes).
//   BM_StartActionsDirect - the same 200 action chains built and run directly.
// The layouts are written by the layout writer (tools/layout/ccbwriter.py)
// when the program starts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine2d.h"
#include "extensions.h"
#include "platform/linux/CCEGLView.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// 100 rows x (layer + three sprites + plain node) = 500 nodes, plus the root.
const int kRows = 100;
// 50 sprites x 4 animated properties = 200 action chains.
const int kAnimatedNodes = 50;

// Both filled once by setUpOnce with the writer's output; an empty vector means the writer failed.
std::vector<unsigned char> g_dialog;
std::vector<unsigned char> g_timeline;

// Resolved from this source file's compile-time path: .../bench/bench_layout.cpp becomes
// .../bench/../tools/layout/ccbwriter.py, so the source tree must be present where the binary
// runs.
std::string writerPath() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/../tools/layout/ccbwriter.py";
}

// Writes the JSON under /tmp, runs the writer on it and reads the .ccbi bytes back; a nonzero exit
// returns an empty vector, which setUpOnce treats as failure.
std::vector<unsigned char> compile(const std::string& json, const char* name) {
  const std::string base = std::string("/tmp/bench_layout_") + name;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the writer runs.
  std::ofstream(base + ".json") << json;
  const std::string cmd =
      "python3 '" + writerPath() + "' build '" + base + ".json' -o '" + base + ".ccbi'";
  if (std::system(cmd.c_str()) != 0) {
    return {};
  }
  std::ifstream in(base + ".ccbi", std::ios::binary);
  // istreambuf_iterator copies raw bytes without skipping whitespace, which binary data needs.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

std::string dialogJson() {
  std::ostringstream j;
  j << R"({"root": {"class": "CCNode", "properties": [{"name": "contentSize", "type": "Size", "value": [480, 320]}], "children": [)";
  for (int r = 0; r < kRows; ++r) {
    if (r) j << ",";
    // Row r sits at y = r * 3 with colour red r % 255 and tag r; its width is 100 percent of its
    // parent, which BM_BuildTreeInCode writes out as 480.
    j << R"({"class": "CCLayerColor", "properties": [)"
      << R"({"name": "position", "type": "Position", "value": [0, )" << r * 3 << R"(]},)"
      << R"({"name": "contentSize", "type": "Size", "value": [100, 3, "horizontalPercent"]},)"
      << R"({"name": "color", "type": "Color3", "value": [)" << r % 255 << R"(, 40, 90]},)"
      << R"({"name": "opacity", "type": "Byte", "value": 200},)"
      << R"({"name": "tag", "type": "Integer", "value": )" << r << R"(}], "children": [)";
    // Three sprites at x = 20, 60 and 100, all with the same scale, rotation, colour and opacity.
    for (int s = 0; s < 3; ++s) {
      j << R"({"class": "CCSprite", "properties": [)"
        << R"({"name": "position", "type": "Position", "value": [)" << 20 + s * 40 << R"(, 1.5]},)"
        << R"({"name": "anchorPoint", "type": "Point", "value": [0.5, 0.5]},)"
        << R"({"name": "scale", "type": "ScaleLock", "value": [1.5, 1.5]},)"
        << R"({"name": "rotation", "type": "Degrees", "value": 12.5},)"
        << R"({"name": "color", "type": "Color3", "value": [255, 200, 100]},)"
        << R"({"name": "opacity", "type": "Byte", "value": 180}]},)";
    }
    // The fifth child of each row: hidden and placed by percent, which the in-code build writes as
    // x = 240, half of the row's 480.
    j << R"({"class": "CCNode", "properties": [)"
      << R"({"name": "position", "type": "Position", "value": [50, 1, "percent"]},)"
      << R"({"name": "visible", "type": "Check", "value": false}]}]})";
  }
  // Closes the root's children array, the root object and the document.
  j << "]}}";
  return j.str();
}

std::string timelineJson() {
  std::ostringstream j;
  // One sequence, "Go", lasting 2 seconds; every sprite below animates in it.
  j << R"({"sequences": [{"name": "Go", "duration": 2}], "root": {"class": "CCNode", "children": [)";
  for (int n = 0; n < kAnimatedNodes; ++n) {
    if (n) j << ",";
    // Each property has keyframes at 0, 1 and 2 s; only position's middle keyframe carries easing
    // (easeOut, option 2), matched by the CCEaseOut rate 2 in BM_StartActionsDirect.
    j << R"({"class": "CCSprite", "properties": [{"name": "position", "type": "Position", "value": [0, 0]}],)"
      << R"("animations": {"Go": {)"
      << R"("position": {"keyframes": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 50], "easing": "easeOut", "easingOption": 2}, {"time": 2, "value": [200, 0]}]},)"
      << R"("scale": {"keyframes": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [2, 2]}, {"time": 2, "value": [1, 1]}]},)"
      << R"("rotation": {"keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 90}, {"time": 2, "value": 180}]},)"
      << R"("opacity": {"keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 255}, {"time": 2, "value": 128}]})"
      << "}}}";
  }
  j << "]}}";
  return j.str();
}

bool setUpOnce() {
  static bool ready = [] {
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) return false;
    // 480 x 320, the same parent size that read() passes to the reader.
    view->setFrameSize(480, 320);
    if (!view->makeCurrent()) return false;
    CCDirector::sharedDirector()->setOpenGLView(view);
    g_dialog = compile(dialogJson(), "dialog");
    g_timeline = compile(timelineJson(), "timeline");
    // True only if both layouts compiled; the static caches the result, so a failure is not
    // retried by later benchmarks.
    return !g_dialog.empty() && !g_timeline.empty();
  }();
  return ready;
}

// Decodes bytes into a node tree with the shared loader library, no owner and a 480 x 320 parent
// size, then releases the reader and the data wrapper.
CCNode* read(const std::vector<unsigned char>& bytes) {
  CCData* data = new CCData(bytes.data(), bytes.size());
  CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
  CCNode* root = reader->readNodeGraphFromData(data, nullptr, CCSize(480, 320));
  reader->release();
  data->release();
  return root;
}

// Counts the node plus all its descendants; the dialog gives 1 + 100 x 5 = 501.
int countNodes(CCNode* node) {
  int n = 1;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(node->getChildren(), child) { n += countNodes(static_cast<CCNode*>(child)); }
  return n;
}

void BM_ReadLayout500(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context or no layout writer");
    return;
  }
  int nodes = 0;
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    CCNode* root = read(g_dialog);
    benchmark::DoNotOptimize(root);
    // Counted only on the first successful read, so the traversal stays out of every later
    // iteration.
    if (nodes == 0 && root != nullptr) nodes = countNodes(root);
    // Each iteration pushes and pops its own pool, so autoreleased objects made by one read are
    // released before the next read.
    CCPoolManager::sharedPoolManager()->pop();
  }
  state.counters["nodes"] = nodes;
}

void BM_BuildTreeInCode(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    CCNode* root = CCNode::create();
    root->setContentSize(CCSize(480, 320));
    for (int r = 0; r < kRows; ++r) {
      CCLayerColor* row = CCLayerColor::create();
      row->setPosition(CCPoint(0, static_cast<float>(r * 3)));
      // Absolute where the layout uses a percentage: 100 percent of 480.
      row->setContentSize(CCSize(480, 3));
      row->setColor(ccc3(static_cast<GLubyte>(r % 255), 40, 90));
      row->setOpacity(200);
      row->setTag(r);
      for (int s = 0; s < 3; ++s) {
        CCSprite* sprite = CCSprite::create();
        sprite->setPosition(CCPoint(static_cast<float>(20 + s * 40), 1.5f));
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The layout's locked scale [1.5, 1.5] as two setter calls.
        sprite->setScaleX(1.5f);
        sprite->setScaleY(1.5f);
        sprite->setRotation(12.5f);
        sprite->setColor(ccc3(255, 200, 100));
        sprite->setOpacity(180);
        row->addChild(sprite);
      }
      CCNode* mark = CCNode::create();
      mark->setPosition(CCPoint(240, 0));
      mark->setVisible(false);
      row->addChild(mark);
      root->addChild(row);
    }
    benchmark::DoNotOptimize(root);
    CCPoolManager::sharedPoolManager()->pop();
  }
}

void BM_StartTimeline200(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context or no layout writer");
    return;
  }
  // Read once before the loop, so only starting the sequence is timed.
  CCNode* root = read(g_timeline);
  if (root == nullptr) {
    state.SkipWithError("the layout did not read");
    return;
  }
  // Retained to hold the tree across iterations whose pools are pushed and popped.
  root->retain();
  // The code expects the reader to have stored the animation manager as the root's user object.
  auto* manager = static_cast<CCBAnimationManager*>(root->getUserObject());
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    manager->runAnimationsForSequenceNamed("Go");
    CCPoolManager::sharedPoolManager()->pop();
  }
  // Stops the actions on every child and on the root before the last reference is dropped.
  CCObject* child = nullptr;
  CCARRAY_FOREACH(root->getChildren(), child) { static_cast<CCNode*>(child)->stopAllActions(); }
  root->stopAllActions();
  root->release();
}

void BM_StartActionsDirect(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context");
    return;
  }
  CCNode* root = CCNode::create();
  root->retain();
  std::vector<CCSprite*> sprites;
  for (int n = 0; n < kAnimatedNodes; ++n) {
    CCSprite* sprite = CCSprite::create();
    root->addChild(sprite);
    sprites.push_back(sprite);
  }
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    // Stopping the previous iteration's actions first keeps them from piling up on the sprites.
    root->stopAllActions();
    for (CCSprite* s : sprites) {
      s->stopAllActions();
      // Each property is reset to its first keyframe value, then given a two-step chain to the 1 s
      // and 2 s values, mirroring the timeline: 4 chains x 50 sprites = 200.
      s->setPosition(CCPoint(0, 0));
      s->runAction(CCSequence::createWithTwoActions(
          CCEaseOut::create(CCMoveTo::create(1, CCPoint(100, 50)), 2),
          CCMoveTo::create(1, CCPoint(200, 0))));
      s->setScaleX(1);
      s->setScaleY(1);
      s->runAction(
          CCSequence::createWithTwoActions(CCScaleTo::create(1, 2, 2), CCScaleTo::create(1, 1, 1)));
      s->setRotation(0);
      s->runAction(
          CCSequence::createWithTwoActions(CCRotateTo::create(1, 90), CCRotateTo::create(1, 180)));
      s->setOpacity(0);
      s->runAction(
          CCSequence::createWithTwoActions(CCFadeTo::create(1, 255), CCFadeTo::create(1, 128)));
    }
    CCPoolManager::sharedPoolManager()->pop();
  }
  // Stops the remaining actions before the root, and with it the sprites, is released.
  for (CCSprite* s : sprites) s->stopAllActions();
  root->release();
}

}  // namespace

// Benchmarks run in registration order, so each baseline runs right after the case it bounds.
BENCHMARK(BM_ReadLayout500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildTreeInCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartTimeline200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartActionsDirect)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

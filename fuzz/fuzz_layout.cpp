// Layout files (".ccbi") are outside input: any bytes must read to a node
// tree or to null without a fault, and a tree's timelines must run.
//
// The engine's own loaders make the nodes (buttons, nine-slices, scroll views,
// particle systems, labels, layers, menus), so their property handlers see
// hostile values; a headless GL view is made once for them. What would read
// other files is decoded but not loaded: sprite frames, textures, animations
// and bitmap fonts (a hostile name must not make the fuzzer walk the disk).
// Nested layout files are looked up as the reader does. Every sequence is
// started and the scheduler is stepped over a few frames, so tweens, easing,
// rotations, frame swaps, callbacks, sounds and chaining run.

#include <cstdint>
#include <cstdlib>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBReader/CCScrollViewLoader.h"
#include "CCBReader/CCSpriteLoader.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "audio/SimpleAudioEngine.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCEGLView.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;

// A loader of the engine whose file-reading property types decode their
// references and load nothing.
template <class Loader>
class NoFiles : public Loader {
 public:
  static NoFiles* loader() {
    NoFiles* ret = new NoFiles();
    ret->autorelease();
    return ret;
  }

 protected:
  CCSpriteFrame* parsePropTypeSpriteFrame(CCNode*, CCNode*, CCBReader* reader,
                                          const char*) override {
    reader->readCachedString();
    reader->readCachedString();
    return nullptr;
  }
  CCTexture2D* parsePropTypeTexture(CCNode*, CCNode*, CCBReader* reader) override {
    reader->readCachedString();
    return nullptr;
  }
  CCAnimation* parsePropTypeAnimation(CCNode*, CCNode*, CCBReader* reader) override {
    reader->readCachedString();
    reader->readCachedString();
    return nullptr;
  }
};

// Takes every callback name with a handler that does nothing, so that
// callback keyframes and menu and control blocks are built and fired.
class AnyCallback : public CCObject, public CCBSelectorResolver {
 public:
  void onCallback(CCObject*) {}
  void onNodeCallback(CCNode*) {}
  void onControl(CCObject*, unsigned int) {}
  SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char*) override {
    return menu_selector(AnyCallback::onCallback);
  }
  SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char*) override {
    return callfuncN_selector(AnyCallback::onNodeCallback);
  }
  SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override {
    return cccontrol_selector(AnyCallback::onControl);
  }
};

// Sound keyframes play into nothing.
class SilentAudio : public audio::SimpleAudioEngine {
 public:
  unsigned int playEffect(const char*, bool) override { return 0; }
};

CCNodeLoaderLibrary* fuzzLibrary() {
  static CCNodeLoaderLibrary* library = [] {
    CCNodeLoaderLibrary* lib = new CCNodeLoaderLibrary();
    lib->registerCCNodeLoader("CCNode", NoFiles<CCNodeLoader>::loader());
    lib->registerCCNodeLoader("CCLayer", NoFiles<CCLayerLoader>::loader());
    lib->registerCCNodeLoader("CCLayerColor", NoFiles<CCLayerColorLoader>::loader());
    lib->registerCCNodeLoader("CCLayerGradient", NoFiles<CCLayerGradientLoader>::loader());
    lib->registerCCNodeLoader("CCSprite", NoFiles<CCSpriteLoader>::loader());
    lib->registerCCNodeLoader("CCLabelTTF", NoFiles<CCLabelTTFLoader>::loader());
    lib->registerCCNodeLoader("CCScale9Sprite", NoFiles<CCScale9SpriteLoader>::loader());
    lib->registerCCNodeLoader("CCScrollView", NoFiles<CCScrollViewLoader>::loader());
    lib->registerCCNodeLoader("CCMenu", NoFiles<CCMenuLoader>::loader());
    lib->registerCCNodeLoader("CCMenuItemImage", NoFiles<CCMenuItemImageLoader>::loader());
    lib->registerCCNodeLoader("CCControlButton", NoFiles<CCControlButtonLoader>::loader());
    lib->registerCCNodeLoader("CCParticleSystemQuad",
                              NoFiles<CCParticleSystemQuadLoader>::loader());
    // A bitmap-font label reads its .fnt file: a plain node stands in.
    lib->registerCCNodeLoader("CCLabelBMFont", NoFiles<CCNodeLoader>::loader());
    lib->registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    return lib;
  }();
  return library;
}

AnyCallback* g_callbacks = nullptr;

// Frame lengths the timelines are stepped with: a normal frame, a slow one,
// and jumps that end every sequence of a sane length (chaining the next).
const float kFrames[] = {1.0f / 60.0f, 0.5f, 100.0f};
// Sequences started per input, each stepped through kFrames.
const int kMaxSequences = 2;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Hostile layouts make the reader log on most inputs; writing every line
  // to the terminal was a good part of each run.
  CCLogSetEchoToStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  view->setFrameSize(480, 320);
  view->makeCurrent();
  CCDirector::sharedDirector()->setOpenGLView(view);
  static SilentAudio audio;
  audio::SimpleAudioEngine::setSharedEngine(&audio);
  g_callbacks = new AnyCallback();
  fuzzLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCPoolManager::sharedPoolManager()->push();
  CCData* bytes = new CCData(data, size);
  CCBReader* reader = new CCBReader(fuzzLibrary(), nullptr, g_callbacks, nullptr);
  CCNode* root = reader->readNodeGraphFromData(bytes, g_callbacks, CCSize(480, 320));
  if (root != nullptr) {
    root->retain();
    root->onEnter();
    root->onEnterTransitionDidFinish();
    if (auto* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject())) {
      CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
      CCObject* object = nullptr;
      int started = 0;
      CCARRAY_FOREACH(manager->getSequences(), object) {
        if (++started > kMaxSequences) {
          break;
        }
        manager->runAnimationsForSequenceIdTweenDuration(
            static_cast<CCBSequence*>(object)->getSequenceId(), 0.25f);
        for (float dt : kFrames) {
          scheduler->update(dt);
        }
      }
    }
    root->onExit();
    root->cleanup();
    root->release();
  }
  reader->release();
  bytes->release();
  CCPoolManager::sharedPoolManager()->pop();
  return 0;
}

// Layout files (".ccbi") are outside input: any bytes must read to a node
// tree or to null without a fault, and a tree's timelines must run. Node
// classes are made as plain nodes (drawing classes need a GL context) with
// the base loader's property handling; sprite frames, textures and
// animations are decoded but not loaded for the same reason.

#include <cstdint>

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "cocoa/CCAutoreleasePool.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;

class ProbeLoader : public CCNodeLoader {
 public:
  static ProbeLoader* loader() {
    ProbeLoader* ret = new ProbeLoader();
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

CCNodeLoaderLibrary* probeLibrary() {
  static CCNodeLoaderLibrary* library = [] {
    CCNodeLoaderLibrary* lib = new CCNodeLoaderLibrary();
    for (const char* name :
         {"CCNode", "CCLayer", "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont",
          "CCLabelTTF", "CCScale9Sprite", "CCScrollView", "CCMenu", "CCMenuItemImage",
          "CCControlButton", "CCParticleSystemQuad"}) {
      lib->registerCCNodeLoader(name, ProbeLoader::loader());
    }
    lib->registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    return lib;
  }();
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CCPoolManager::sharedPoolManager()->push();
  CCData* bytes = new CCData(data, size);
  CCBReader* reader = new CCBReader(probeLibrary());
  CCNode* root = reader->readNodeGraphFromData(bytes, nullptr, CCSize(480, 320));
  if (root != nullptr) {
    if (auto* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject())) {
      CCObject* object = nullptr;
      CCARRAY_FOREACH(manager->getSequences(), object) {
        manager->runAnimationsForSequenceIdTweenDuration(
            static_cast<CCBSequence*>(object)->getSequenceId(), 0.25f);
      }
    }
    root->stopAllActions();
  }
  reader->release();
  bytes->release();
  CCPoolManager::sharedPoolManager()->pop();
  return 0;
}

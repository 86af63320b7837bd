/*
 * Keeps a map from class name to node loader, so the layout reader can find the loader for each
 * node record by its name. The map holds one retain on each loader it stores. registerCCNodeLoader
 * takes that retain, and unregisterCCNodeLoader, purge(true) and the destructor give it back. The
 * shared library is made once and filled with the default loaders. library() and
 * newDefaultCCNodeLoaderLibrary() return autoreleased libraries, which the caller must retain to
 * keep.
 */
#include "CCBReader/CCNodeLoaderLibrary.h"

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCLabelBMFontLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBReader/CCScrollViewLoader.h"
#include "CCBReader/CCSpriteLoader.h"

NS_CC_EXT_BEGIN

namespace {
// Set by the first call to sharedCCNodeLoaderLibrary and returned unchanged by every later call.
CCNodeLoaderLibrary* s_sharedLibrary = nullptr;
}

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary() {
  if (s_sharedLibrary == nullptr) {
    s_sharedLibrary = new CCNodeLoaderLibrary();
    // Runs only on the call that creates the library, so loaders the game registers later sit
    // beside these.
    s_sharedLibrary->registerDefaultCCNodeLoaders();
  }
  return s_sharedLibrary;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
  CCNodeLoaderLibrary* ret = new CCNodeLoaderLibrary();
  ret->autorelease();
  return ret;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
  CCNodeLoaderLibrary* ret = library();
  ret->registerDefaultCCNodeLoaders();
  return ret;
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
  registerCCNodeLoader("CCNode", CCNodeLoader::loader());
  registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
  registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
  registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
  registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
  registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
  registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
  registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
  registerCCNodeLoader("CCScrollView", CCScrollViewLoader::loader());
  registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
  registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
  registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
  registerCCNodeLoader("CCControlButton", CCControlButtonLoader::loader());
  registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
}

// A null name or loader is ignored. map::insert does not overwrite, so for a name already present
// the new loader is neither stored nor retained. Registering "CCSprite" a second time leaves the
// first loader in place.
void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName,
                                               CCNodeLoader* pCCNodeLoader) {
  if (pClassName == nullptr || pCCNodeLoader == nullptr) {
    return;
  }
  auto inserted = mCCNodeLoaders.insert(std::make_pair(std::string(pClassName), pCCNodeLoader));
  if (inserted.second) {
    pCCNodeLoader->retain();
  }
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
  if (pClassName == nullptr) {
    return;
  }
  auto it = mCCNodeLoaders.find(pClassName);
  if (it != mCCNodeLoaders.end()) {
    // Releasing before the erase balances the one retain taken when the loader was stored.
    it->second->release();
    mCCNodeLoaders.erase(it);
  }
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
  if (pClassName == nullptr) {
    return nullptr;
  }
  auto it = mCCNodeLoaders.find(pClassName);
  return it != mCCNodeLoaders.end() ? it->second : nullptr;
}

// With false the entries are only dropped, so the retains they took stay on the loaders.
void CCNodeLoaderLibrary::purge(bool pReleaseCCNodeLoaders) {
  if (pReleaseCCNodeLoaders) {
    for (auto& entry : mCCNodeLoaders) {
      entry.second->release();
    }
  }
  mCCNodeLoaders.clear();
}

NS_CC_EXT_END

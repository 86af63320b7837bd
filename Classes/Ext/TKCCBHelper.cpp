/*
 * Reads layout files through the engine's layout reader, using one loader library in which the
 * game's own loaders replace the engine's. readCCBFile adds the small-layout prefix and outlines
 * labels. CCBLoadFile builds on it and attaches the tree. readCropAnimation reads a crop layout
 * directly, with no owner check and no prefix, and also keeps the timeline manager.
 */
#include "Ext/TKCCBHelper.h"

#include "Controller/TKCCBDataManager.h"
#include "Ext/CCBLoaders/TKConfirmButtonLoader.h"
#include "Ext/CCBLoaders/TKControlButtonLoader.h"
#include "Ext/CCBLoaders/TKScale9SpriteLoader.h"
#include "Ext/CCBLoaders/TKSpriteLoader.h"
#include "Ext/CCBLoaders/TKUrlSpriteLoader.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"
#include "View/Widget/TKRoundnessLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The library is prepared once; later calls return the same pointer without touching it again.
CCNodeLoaderLibrary* getSharedCCNodeLoaderLibrary() {
  static CCNodeLoaderLibrary* s_library = nullptr;
  if (s_library == nullptr) {
    // The engine's shared library itself is changed, so any other reader of it also gets the
    // game's loaders.
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    // The engine's loaders are removed first so that these names end up bound to the game's
    // loaders.
    library->unregisterCCNodeLoader("CCSprite");
    library->unregisterCCNodeLoader("CCScale9Sprite");
    library->unregisterCCNodeLoader("CCControlButton");
    library->registerCCNodeLoader("CCSprite", TKSpriteLoader::loader());
    library->registerCCNodeLoader("CCControlButton", TKControlButtonLoader::loader());
    library->registerCCNodeLoader("CCScale9Sprite", TKScale9SpriteLoader::loader());
    library->registerCCNodeLoader("TKUrlSprite", TKUrlSpriteLoader::loader());
    library->registerCCNodeLoader("TKConfirmButton", TKConfirmButtonLoader::loader());
    s_library = library;
  }
  return s_library;
}

CCNode* readCCBFile(const char* fileName, CCObject* owner) {
  if (owner == nullptr || fileName == nullptr) return nullptr;
  std::string name = fileName;
  // For example, "Shop" becomes "mini_Shop"; the prefixed name is used both for reading and for
  // the stroke.
  if (TKGlobalData::shared()->miniLayout) name = "mini_" + name;
  CCBReader* reader = new CCBReader(getSharedCCNodeLoaderLibrary());
  CCData* data = TKCCBDataManager::shared()->getCCBData(name);
  CCNode* root =
      reader->readNodeGraphFromData(data, owner, CCDirector::sharedDirector()->getWinSize());
  // Labels in the new tree get a black outline, looked up by the layout name.
  if (root != nullptr) UIUtil::embedStroke(root, name.c_str(), ccBLACK);
  // The reader is freed once the tree is built; the root carries no extra reference from here.
  reader->release();
  return root;
}

CCNode* CCBLoadFile(const char* fileName, CCNode* container, CCObject* owner, int tag, int zOrder,
                    bool modal, int maskType) {
  CCNode* root = readCCBFile(fileName, owner);
  if (root == nullptr) return nullptr;
  // The caller owns this reference and must release it, even when the modal branch attaches
  // nothing.
  root->retain();
  if (container == nullptr) return root;
  if (modal) {
    // When a child with this tag already exists, the new root is still returned and retained but
    // left unattached.
    if (container->getChildByTag(tag) == nullptr) {
      TKRoundnessLayer* mask = TKRoundnessLayer::create(maskType);
      mask->addChild(root);
      container->addChild(mask, zOrder, tag);
    }
  } else {
    container->addChild(root, zOrder, tag);
  }
  return root;
}

TKCropAnimation readCropAnimation(const std::string& fileName, CCNode* owner) {
  TKCropAnimation result;
  CCBReader* reader = new CCBReader(getSharedCCNodeLoaderLibrary());
  CCData* data = TKCCBDataManager::shared()->getCCBData(fileName);
  result.root =
      reader->readNodeGraphFromData(data, owner, CCDirector::sharedDirector()->getWinSize());
  // The manager is taken only when a root was built, so both fields are null together.
  if (result.root != nullptr) result.animationManager = reader->getAnimationManager();
  reader->release();
  return result;
}

bool isTouchInside(CCNode* node, CCTouch* touch) {
  // A parent is needed because the bounding box is in the parent's space, where the touch is
  // converted.
  if (node == nullptr || touch == nullptr || node->getParent() == nullptr) return false;
  const CCPoint point = node->getParent()->convertToNodeSpace(touch->getLocation());
  return node->boundingBox().containsPoint(point);
}

}  // namespace TillKeep

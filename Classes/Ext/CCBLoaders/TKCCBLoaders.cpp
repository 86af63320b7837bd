// The game's layout loaders and their sprite-frame property.
#include "Ext/CCBLoaders/TKConfirmButtonLoader.h"
#include "Ext/CCBLoaders/TKControlButtonLoader.h"
#include "Ext/CCBLoaders/TKScale9SpriteLoader.h"
#include "Ext/CCBLoaders/TKSpriteLoader.h"
#include "Ext/CCBLoaders/TKSpriteUtil.h"
#include "Ext/CCBLoaders/TKUrlSpriteLoader.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKUrlSprite.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Builds each loader's static loader(): the new loader's reference goes to autorelease rather than
// to the caller.
template <class T>
T* autoreleasedLoader() {
  T* loader = new T();
  loader->autorelease();
  return loader;
}
}  // namespace

CCSpriteFrame* TKSpriteUtil::parsePropTypeSpriteFrame(CCNode* node, CCNode*, CCBReader* reader,
                                                      const char* propertyName) {
  // Both names are always read, sheet first, so the reader moves past the whole property even when
  // the result is null.
  const std::string sheet = reader->readCachedString();
  const std::string image = reader->readCachedString();
  // An empty sheet name is allowed and picks the other lookup below; an empty image name or a
  // failed read gives null.
  if (reader->hasReadFailed() || image.empty()) return nullptr;
  CCSpriteFrame* frame = nullptr;
  if (!sheet.empty()) {
    // Example: root path "ccb/" and sheet "ui.plist" give "ccb/ui.plist", which is also the key in
    // the reader's loaded-sheet set.
    const std::string path = reader->getCCBRootPath() + sheet;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    std::set<std::string>& loaded = reader->getLoadedSpriteSheet();
    // Each sheet file is added to the frame cache at most once per reader, however many properties
    // name it.
    if (loaded.find(path) == loaded.end()) {
      cache->addSpriteFramesWithFile(path.c_str());
      loaded.insert(path);
    }
    // Null when the sheet has no frame of that name.
    frame = cache->spriteFrameByName(image.c_str());
  } else {
    // With no sheet, the game's frame index is tried first; only when it has no frame is the image
    // loaded as a loose file under the root path.
    frame = TKTextureController::shared()->createSpriteFrameFromSheet(image.c_str());
    if (frame == nullptr) {
      const std::string path = reader->getCCBRootPath() + image;
      CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
      if (texture != nullptr) {
        const CCSize size = texture->getContentSize();
        // The frame covers the whole texture, from (0, 0) to its content size.
        frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height));
      }
    }
  }
  // The base value is set only for a found frame of a property the reader lists as animated; the
  // set may be null.
  std::set<std::string>* animated = reader->getAnimatedProperties();
  if (frame != nullptr && animated != nullptr && animated->count(propertyName) > 0) {
    reader->getAnimationManager()->setBaseValue(frame, node, propertyName);
  }
  return frame;
}

CCTexture2D* TKSpriteUtil::parsePropTypeTexture(CCBReader* reader) {
  const std::string name = reader->readCachedString();
  if (reader->hasReadFailed() || name.empty()) return nullptr;
  // Same root-path join as the sprite-frame sheet path.
  const std::string path = reader->getCCBRootPath() + name;
  return CCTextureCache::sharedTextureCache()->addImage(path.c_str());
}

// --- sprites

TKSpriteLoader* TKSpriteLoader::loader() { return autoreleasedLoader<TKSpriteLoader>(); }

CCSpriteFrame* TKSpriteLoader::parsePropTypeSpriteFrame(CCNode* node, CCNode* parent,
                                                        CCBReader* reader,
                                                        const char* propertyName) {
  return TKSpriteUtil::parsePropTypeSpriteFrame(node, parent, reader, propertyName);
}

CCTexture2D* TKSpriteLoader::parsePropTypeTexture(CCNode*, CCNode*, CCBReader* reader) {
  return TKSpriteUtil::parsePropTypeTexture(reader);
}

// --- nine-slice sprites

TKScale9SpriteLoader* TKScale9SpriteLoader::loader() {
  return autoreleasedLoader<TKScale9SpriteLoader>();
}

CCSpriteFrame* TKScale9SpriteLoader::parsePropTypeSpriteFrame(CCNode* node, CCNode* parent,
                                                              CCBReader* reader,
                                                              const char* propertyName) {
  return TKSpriteUtil::parsePropTypeSpriteFrame(node, parent, reader, propertyName);
}

CCTexture2D* TKScale9SpriteLoader::parsePropTypeTexture(CCNode*, CCNode*, CCBReader* reader) {
  return TKSpriteUtil::parsePropTypeTexture(reader);
}

// --- buttons

TKControlButtonLoader* TKControlButtonLoader::loader() {
  return autoreleasedLoader<TKControlButtonLoader>();
}

// Only the sprite-frame property is replaced here; texture properties keep the base button
// loader's handling.
CCSpriteFrame* TKControlButtonLoader::parsePropTypeSpriteFrame(CCNode* node, CCNode* parent,
                                                               CCBReader* reader,
                                                               const char* propertyName) {
  return TKSpriteUtil::parsePropTypeSpriteFrame(node, parent, reader, propertyName);
}

TKConfirmButtonLoader* TKConfirmButtonLoader::loader() {
  return autoreleasedLoader<TKConfirmButtonLoader>();
}

// Property parsing comes from TKControlButtonLoader; only the node made differs.
CCNode* TKConfirmButtonLoader::createCCNode(CCNode*, CCBReader*) {
  return TKConfirmButton::create();
}

// --- web-image sprites

TKUrlSpriteLoader* TKUrlSpriteLoader::loader() { return autoreleasedLoader<TKUrlSpriteLoader>(); }

// Only the node type changes; sprite-frame properties keep CCSpriteLoader's own handling, since
// this loader does not override them.
CCNode* TKUrlSpriteLoader::createCCNode(CCNode*, CCBReader*) { return TKUrlSprite::create(); }

}  // namespace TillKeep

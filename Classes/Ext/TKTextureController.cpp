#include "Ext/TKTextureController.h"

#include "Controller/TKGameController.h"

using namespace engine2d;
using engine2d::extension::CCScale9Sprite;

namespace TillKeep {

namespace {
const char* const kFrameIndexFile = "all_image_frames.plist";
const char* const kEmptyImage = "empty.png";

// A null name is logged as an empty name after the "nullimg=" prefix.
void logMissingImage(const char* name) {
  TKGameController::shared()->statLog((std::string("nullimg=") + (name ? name : "")).c_str());
}
}  // namespace

TKTextureController* TKTextureController::shared() {
  static TKTextureController* s_controller = nullptr;
  if (s_controller == nullptr) {
    s_controller = new TKTextureController();
    s_controller->init();
  }
  return s_controller;
}

TKTextureController* TKTextureController::sharedTextureController() { return shared(); }

void TKTextureController::init() {
  // An unreadable file yields null, which leaves the index as it is: empty on first use, and also
  // after reloadFrameIndex, which clears it before calling here.
  CCDictionary* index = CCDictionary::createWithContentsOfFile(kFrameIndexFile);
  if (index != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(index, element) {
      // A value that is no string (a malformed index) names no sheet.
      CCString* sheet = dynamic_cast<CCString*>(element->getObject());
      if (sheet == nullptr) continue;
      // Because emplace never overwrites, calling init again without reloadFrameIndex's clear
      // keeps the older entries.
      m_frameIndex.emplace(element->getStrKey(), sheet->getCString());  // first value kept
    }
  }
  m_spriteCreateCount = 0;
}

void TKTextureController::reloadFrameIndex() {
  m_frameIndex.clear();
  init();
}

CCSpriteFrame* TKTextureController::createSpriteFrame(const char* name) {
  // The count rises before the null check, so null and failing calls are counted too.
  ++m_spriteCreateCount;
  if (name == nullptr) return nullptr;
  CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  if (frame != nullptr) return frame;
  // An empty name skips the file load but is still logged below.
  if (*name != '\0') {
    CCSprite* sprite = CCSprite::create(name);
    if (sprite != nullptr) {
      return CCSpriteFrame::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    }
  }
  // Reached for empty names and for files that cannot be loaded; a null name returned earlier
  // without a log entry.
  logMissingImage(name);
  return nullptr;
}

CCSpriteFrame* TKTextureController::createSpriteFrameFromSheet(const char* name) {
  if (name == nullptr) return nullptr;
  CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
  CCSpriteFrame* frame = cache->spriteFrameByName(name);
  if (frame != nullptr) return frame;
  // The index is consulted only after a cache miss, so a frame already in the cache is found even
  // if no sheet lists it.
  auto it = m_frameIndex.find(name);
  if (it == m_frameIndex.end()) return nullptr;
  // This puts every frame of the sheet in the cache, so later requests for its other images hit
  // the cache. If the sheet lacks this name, the second lookup returns null.
  cache->addSpriteFramesWithFile(it->second.c_str());
  return cache->spriteFrameByName(name);
}

CCSpriteFrame* TKTextureController::createSpriteFrameTryFromSheet(const char* name) {
  CCSpriteFrame* frame = createSpriteFrameFromSheet(name);
  // createSpriteFrame, and with it the counter and the log, runs only when the sheet path yields
  // nothing.
  return frame != nullptr ? frame : createSpriteFrame(name);
}

CCSprite* TKTextureController::createSpriteFromSheet(const char* name) {
  CCSpriteFrame* frame = createSpriteFrameFromSheet(name);
  return frame != nullptr ? CCSprite::createWithSpriteFrame(frame) : nullptr;
}

CCSprite* TKTextureController::createSprite(const char* name) {
  CCSpriteFrame* frame = createSpriteFrame(name);
  if (frame != nullptr) return CCSprite::createWithSpriteFrame(frame);
  // The stand-in image itself is missing: an empty sprite ends the fallback.
  if (name != nullptr && std::string(name) == kEmptyImage) return CCSprite::create();
  return shared()->createSpriteTryFromSheet(kEmptyImage);
}

CCSprite* TKTextureController::createSpriteTryFromSheet(const char* name) {
  CCSprite* sprite = createSpriteFromSheet(name);
  return sprite != nullptr ? sprite : createSprite(name);
}

CCScale9Sprite* TKTextureController::createScale9Sprite(const char* name) {
  CCSpriteFrame* frame = createSpriteFrameTryFromSheet(name);
  // Without a frame, the nine-slice sprite is built from the file directly; createSpriteFrame has
  // already logged the miss.
  if (frame == nullptr) return name != nullptr ? CCScale9Sprite::create(name) : nullptr;
  CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame);
  if (sprite == nullptr) logMissingImage(name);
  return sprite;
}

void TKTextureController::preloadImage(const char* name) {
  if (name == nullptr) return;
  CCTextureCache::sharedTextureCache()->addImageAsync(
      name, this, callfuncO_selector(TKTextureController::loadImageCallback));
}

void TKTextureController::loadImageCallback(CCObject*) {}

void TKTextureController::removeUnusedTextureCache() {
  // Frames are dropped first: a cached frame keeps its texture in use, so those textures only
  // count as unused after their frames are gone.
  if (m_keepsUnusedTextures) return;
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

}  // namespace TillKeep

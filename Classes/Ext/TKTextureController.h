#pragma once
// Image name to sprite frame, sprite or nine-slice sprite. Most images live in
// texture sheets that are loaded on the first request for one of their
// images; the frame index "all_image_frames.plist" (image name -> sheet
// property list) tells which sheet holds an image. Images no sheet lists are
// loaded as single files, and "empty.png" stands in for a missing image.
//
// Main thread only. Every result is autoreleased (or null).

#include <map>
#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKTextureController : public engine2d::CCObject {
 public:
  /// The process-wide controller; made on first call (the frame index is
  /// read then) and never freed.
  static TKTextureController* shared();
  static TKTextureController* sharedTextureController();

  /// Builds the frame index from "all_image_frames.plist" (empty when the
  /// file cannot be read) and sets the sprite-create count to 0.
  void init();
  /// Reads the frame index again (after the search paths changed).
  void reloadFrameIndex();

  /// The cached frame of that name, else a frame over the whole image file;
  /// never consults the index. Null (and a "nullimg=" statistic) when
  /// neither exists. Counts every call.
  engine2d::CCSpriteFrame* createSpriteFrame(const char* name);
  /// The cached frame, else the frame from the sheet the index names
  /// (loading that sheet); null when the index does not know the image or
  /// its sheet lacks it.
  engine2d::CCSpriteFrame* createSpriteFrameFromSheet(const char* name);
  /// createSpriteFrameFromSheet, else createSpriteFrame.
  engine2d::CCSpriteFrame* createSpriteFrameTryFromSheet(const char* name);

  /// A sprite on the sheet frame; null when there is none.
  engine2d::CCSprite* createSpriteFromSheet(const char* name);
  /// A sprite on createSpriteFrame's frame, else a sprite of "empty.png"
  /// (an empty sprite when even that image is missing).
  engine2d::CCSprite* createSprite(const char* name);
  /// createSpriteFromSheet, else createSprite.
  engine2d::CCSprite* createSpriteTryFromSheet(const char* name);
  /// A nine-slice sprite on the frame of createSpriteFrameTryFromSheet, else
  /// on the image file (null when that cannot be loaded either).
  engine2d::extension::CCScale9Sprite* createScale9Sprite(const char* name);

  /// Loads the image's texture on the texture loader's thread; it then
  /// stays in the texture cache. Null does nothing.
  void preloadImage(const char* name);
  void loadImageCallback(engine2d::CCObject* texture);

  /// Drops unused frames from the frame cache, then unused textures;
  /// nothing while unused pictures are kept.
  void removeUnusedTextureCache();
  /// Keeps every loaded picture until this is turned off again (programs
  /// that open and close the same dialogs thousands of times, such as the
  /// fuzz programs, would decode the same sheets on every close otherwise).
  void setKeepsUnusedTextures(bool keep) { m_keepsUnusedTextures = keep; }
  bool isKeepsUnusedTextures() const { return m_keepsUnusedTextures; }

  /// createSpriteFrame calls since the index was built.
  virtual int getSpriteCreateCount() const { return m_spriteCreateCount; }

 private:
  TKTextureController() = default;

  std::map<std::string, std::string> m_frameIndex;
  int m_spriteCreateCount = 0;
  bool m_keepsUnusedTextures = false;
};

}  // namespace TillKeep

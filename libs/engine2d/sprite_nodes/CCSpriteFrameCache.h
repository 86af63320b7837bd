#pragma once
// The process-wide registry of named sprite frames, filled from sprite-sheet
// property lists: a root dictionary with "metadata" ("format" 0 to 3,
// "textureFileName") and "frames" (frame name -> frame dictionary whose keys
// depend on the format). Format 3 frames may carry "aliases", further names
// for the same frame.

#include <set>
#include <string>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
 public:
  CCSpriteFrameCache();
  ~CCSpriteFrameCache() override;

  /// The cache, made on first use.
  static CCSpriteFrameCache* sharedSpriteFrameCache();
  /// Releases the cache with its frames; the next sharedSpriteFrameCache()
  /// makes a new one.
  static void purgeSharedSpriteFrameCache();

  bool init();

  /// Adds the frames of one parsed sheet on `texture`. Frames already cached
  /// under a name stay as they are. A null dictionary or one of an unknown
  /// format adds nothing (logged).
  void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
  /// Reads the sheet and adds its frames on `texture`; the sheet is not
  /// remembered as loaded. An unreadable sheet adds nothing (logged).
  void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
  /// The same with the texture of an image file; nothing when it does not
  /// load.
  void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
  /// Reads the sheet once: its texture is the metadata's "textureFileName"
  /// (relative to the sheet) or the sheet's name with ".png" for its
  /// extension. The sheet counts as loaded only when its texture loads.
  void addSpriteFramesWithFile(const char* plist);

  /// The frame stored under `name`, else the frame an alias of that name
  /// points to, else null.
  CCSpriteFrame* spriteFrameByName(const char* name);

  /// Drops every frame nothing else holds; when any went, every sheet will
  /// be read again by addSpriteFramesWithFile(plist). Aliases stay.
  void removeUnusedSpriteFrames();
  /// Drops the frames the sheet names and forgets that it was loaded.
  void removeSpriteFramesFromFile(const char* plist);
  /// Drops the cached frames named in the dictionary's "frames".
  void removeSpriteFramesFromDictionary(CCDictionary* dictionary);

 protected:
  CCDictionary* m_pSpriteFrames;
  CCDictionary* m_pSpriteFramesAliases;
  std::set<std::string>* m_pLoadedFileNames;

 private:
  CCSpriteFrameCache(const CCSpriteFrameCache&);
  CCSpriteFrameCache& operator=(const CCSpriteFrameCache&);
};

NS_CC_END

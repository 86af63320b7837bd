#pragma once
// The process-wide registry of named animations, filled from animation
// property lists: "animations" (name -> animation dictionary) and, optionally,
// "properties" with the "format" (1 or 2) and the "spritesheets" to load into
// the frame cache first.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
 public:
  CCAnimationCache();
  ~CCAnimationCache() override;

  /// The cache, made on first use.
  static CCAnimationCache* sharedAnimationCache();
  /// Releases the cache with its animations; the next
  /// sharedAnimationCache() makes a new one.
  static void purgeSharedAnimationCache();

  bool init();

  /// Stores (retains) the animation under `name`, replacing any other.
  void addAnimation(CCAnimation* animation, const char* name);
  /// The animation or null.
  CCAnimation* animationByName(const char* name);

  /// Adds the animations of a parsed animation property list. Frames missing
  /// from the frame cache are left out. A null dictionary adds nothing.
  void addAnimationsWithDictionary(CCDictionary* dictionary);
  /// Reads the file and adds its animations; an unreadable file adds nothing
  /// (logged).
  void addAnimationsWithFile(const char* plist);

 protected:
  void parseVersion1(CCDictionary* animations);
  void parseVersion2(CCDictionary* animations);

  CCDictionary* m_pAnimations;
  static CCAnimationCache* s_pSharedAnimationCache;

 private:
  CCAnimationCache(const CCAnimationCache&);
  CCAnimationCache& operator=(const CCAnimationCache&);
};

NS_CC_END

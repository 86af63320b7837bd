/*
 * Keeps named animations in one dictionary, owned by a lazily made singleton, and builds them from
 * parsed animation property lists. addAnimationsWithFile reads a file into a dictionary and hands
 * it to addAnimationsWithDictionary. That function first loads the listed sprite sheets into the
 * sprite frame cache, then picks a parser by format. Both parsers walk the entries through
 * forEachAnimationEntry and look each frame name up in the sprite frame cache. They wrap each
 * found frame with appendFrame and store the finished animation with addAnimation. Names the frame
 * cache does not know are dropped, so the sheets must be loaded before parsing.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_BEGIN

CCAnimationCache* CCAnimationCache::s_pSharedAnimationCache = nullptr;

CCAnimationCache::CCAnimationCache() : m_pAnimations(nullptr) {}

CCAnimationCache::~CCAnimationCache() { CC_SAFE_RELEASE(m_pAnimations); }

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
  // The first call creates and initialises the cache; later calls return the same object until
  // purgeSharedAnimationCache.
  if (s_pSharedAnimationCache == nullptr) {
    s_pSharedAnimationCache = new CCAnimationCache();
    s_pSharedAnimationCache->init();
  }
  return s_pSharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() {
  // Releases and nulls the pointer, so the next sharedAnimationCache builds an empty cache.
  CC_SAFE_RELEASE_NULL(s_pSharedAnimationCache);
}

bool CCAnimationCache::init() {
  // Calling init again drops every stored animation and starts from an empty dictionary.
  CC_SAFE_RELEASE(m_pAnimations);
  m_pAnimations = new CCDictionary();
  return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
  if (animation == nullptr || name == nullptr) {
    return;
  }
  m_pAnimations->setObject(animation, name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  // Null when no animation was stored under the name.
  return static_cast<CCAnimation*>(m_pAnimations->objectForKey(name));
}

namespace {

// Calls fn(name, animationDict, frames) for each entry of `animations` that is
// a dictionary holding a "frames" array; other entries are passed over.
template <class Fn>
void forEachAnimationEntry(CCDictionary* animations, Fn fn) {
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(animations, element) {
    CCDictionary* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
    if (animationDict == nullptr) {
      continue;
    }
    CCArray* frames = dynamic_cast<CCArray*>(animationDict->objectForKey("frames"));
    if (frames == nullptr) {
      continue;
    }
    fn(element->getStrKey(), animationDict, frames);
  }
}

void appendFrame(CCArray* frames, CCSpriteFrame* spriteFrame, float delayUnits,
                 CCDictionary* userInfo) {
  CCAnimationFrame* frame = new CCAnimationFrame();
  frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
  frames->addObject(frame);
  // The array retained the frame on addObject, so this release leaves the array as its only owner.
  frame->release();
}

}  // namespace

void CCAnimationCache::parseVersion1(CCDictionary* animations) {
  CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
  forEachAnimationEntry(
      animations, [&](const char* name, CCDictionary* animationDict, CCArray* frameNames) {
        // Format 1 has one "delay" per animation, used as the seconds per unit, and each frame
        // counts one unit. Names a, b, c with b missing from the frame cache and a delay of 0.1
        // give two frames lasting 0.2 s in all.
        const float delay = animationDict->valueForKey("delay")->floatValue();

        CCArray* frames = CCArray::createWithCapacity(frameNames->count());
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(frameNames, obj) {
          CCString* frameName = dynamic_cast<CCString*>(obj);
          CCSpriteFrame* spriteFrame =
              frameName ? frameCache->spriteFrameByName(frameName->getCString()) : nullptr;
          if (spriteFrame == nullptr) {
            continue;
          }
          appendFrame(frames, spriteFrame, 1.0f, nullptr);
        }
        // An animation with no frame left is not stored at all.
        if (frames->count() == 0) {
          return;
        }
        // Format 1 has no loop count; each animation is stored with one loop and without restoring
        // the original frame.
        addAnimation(CCAnimation::create(frames, delay, 1), name);
      });
}

void CCAnimationCache::parseVersion2(CCDictionary* animations) {
  CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
  forEachAnimationEntry(
      animations, [&](const char* name, CCDictionary* animationDict, CCArray* frameDicts) {
        const CCString* loopsText = animationDict->valueForKey("loops");
        const unsigned int loops =
            loopsText->length() != 0 ? static_cast<unsigned int>(loopsText->intValue()) : 1;
        const bool restoreOriginalFrame =
            animationDict->valueForKey("restoreOriginalFrame")->boolValue();
        const float delayPerUnit = animationDict->valueForKey("delayPerUnit")->floatValue();

        CCArray* frames = CCArray::createWithCapacity(frameDicts->count());
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(frameDicts, obj) {
          CCDictionary* entry = dynamic_cast<CCDictionary*>(obj);
          if (entry == nullptr) {
            continue;
          }
          CCSpriteFrame* spriteFrame =
              frameCache->spriteFrameByName(entry->valueForKey("spriteframe")->getCString());
          if (spriteFrame == nullptr) {
            continue;
          }
          // Each frame has its own delay in units, while "delayPerUnit" sets the seconds per unit
          // for the whole animation.
          const float delayUnits = entry->valueForKey("delayUnits")->floatValue();
          // The optional "notification" dictionary becomes the frame's user info; any other value
          // leaves it null.
          CCDictionary* userInfo = dynamic_cast<CCDictionary*>(entry->objectForKey("notification"));
          appendFrame(frames, spriteFrame, delayUnits, userInfo);
        }

        // Unlike format 1, the animation is stored even when none of its frames was found.
        CCAnimation* animation = new CCAnimation();
        animation->initWithAnimationFrames(frames, delayPerUnit, loops);
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(animation, name);
        // The cache's dictionary now holds a reference, so this drops the one taken by new.
        animation->release();
      });
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary) {
  if (dictionary == nullptr) {
    return;
  }
  CCDictionary* animations = dynamic_cast<CCDictionary*>(dictionary->objectForKey("animations"));
  if (animations == nullptr) {
    return;
  }
  // Without a "properties" dictionary the file is read as format 1.
  int format = 1;
  CCDictionary* properties = dynamic_cast<CCDictionary*>(dictionary->objectForKey("properties"));
  if (properties != nullptr) {
    format = properties->valueForKey("format")->intValue();
    CCArray* sheets = dynamic_cast<CCArray*>(properties->objectForKey("spritesheets"));
    if (sheets != nullptr) {
      CCObject* obj = nullptr;
      // Sheets are loaded before parsing because frame names are looked up only in the sprite
      // frame cache.
      CCARRAY_FOREACH(sheets, obj) {
        CCString* sheet = dynamic_cast<CCString*>(obj);
        if (sheet != nullptr) {
          CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
              sheet->getCString());
        }
      }
    }
  }

  // Any other format number adds nothing.
  if (format == 1) {
    parseVersion1(animations);
  } else if (format == 2) {
    parseVersion2(animations);
  }
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
  // A null or empty name is logged and ignored.
  if (plist == nullptr || plist[0] == '\0') {
    CCLog("CCAnimationCache: no animation file given");
    return;
  }
  // The name is turned into a full path by the platform file utilities before reading.
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
  CCDictionary* dictionary = CCDictionary::createWithContentsOfFile(fullPath.c_str());
  // A null dictionary is logged with the name as given, and nothing is added.
  if (dictionary == nullptr) {
    CCLog("CCAnimationCache: cannot read the animation file %s", plist);
    return;
  }
  addAnimationsWithDictionary(dictionary);
}

NS_CC_END

/*
 * Keeps named sprite frames in a dictionary owned by the process-wide cache, together with an
 * alias dictionary that maps extra names to frame names and a set of sheet names already loaded.
 * Loading reads a sheet property list into a dictionary, picks its texture, and turns each entry
 * of "frames" into a CCSpriteFrame according to the metadata's format. Lookups try the frame
 * dictionary first and the aliases second. Removal goes either by the frame names a sheet lists or
 * by the frames nothing but the cache retains, and updates the loaded-sheet set so that a later
 * add reads the sheet again.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cstdlib>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Created by the first sharedSpriteFrameCache call; purgeSharedSpriteFrameCache releases it and
// sets it back to null.
CCSpriteFrameCache* s_pSharedSpriteFrameCache = nullptr;

// Reads a sheet with the non-autoreleasing reader; the caller releases the
// result. Null (logged) when the file cannot be read.
CCDictionary* readSheet(const char* plist) {
  // Null and empty names are refused before any path lookup.
  if (plist == nullptr || plist[0] == '\0') {
    CCLog("CCSpriteFrameCache: no sheet name given");
    return nullptr;
  }
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
  CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
  if (dict == nullptr) {
    CCLog("CCSpriteFrameCache: cannot read the sheet %s", plist);
  }
  return dict;
}

// The image beside a sheet of the same name: everything from the extension's
// "." is replaced by ".png". A dot inside a directory name is no extension,
// and a name without one gets ".png" appended.
std::string defaultTexturePath(const std::string& plist) {
  // Example: "sheets/hero.plist" gives "sheets/hero.png"; in "a.b/sheet" the last dot comes before
  // the last slash, so it gives "a.b/sheet.png".
  const size_t dot = plist.find_last_of('.');
  const size_t slash = plist.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return plist + ".png";
  }
  return plist.substr(0, dot) + ".png";
}

CCDictionary* dictionaryForKey(CCDictionary* dict, const char* key) {
  // A missing key and a value that is not a dictionary both give null.
  return dict ? dynamic_cast<CCDictionary*>(dict->objectForKey(key)) : nullptr;
}

float floatFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->floatValue(); }
int intFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->intValue(); }
bool boolFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->boolValue(); }
const char* textFor(CCDictionary* d, const char* key) { return d->valueForKey(key)->getCString(); }

}  // namespace

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(nullptr), m_pSpriteFramesAliases(nullptr), m_pLoadedFileNames(nullptr) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
  CC_SAFE_RELEASE(m_pSpriteFrames);
  CC_SAFE_RELEASE(m_pSpriteFramesAliases);
  delete m_pLoadedFileNames;
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
  if (s_pSharedSpriteFrameCache == nullptr) {
    s_pSharedSpriteFrameCache = new CCSpriteFrameCache();
    // init fills the three containers before the cache is handed out.
    s_pSharedSpriteFrameCache->init();
  }
  return s_pSharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
  // The static pointer is cleared as well, so the next sharedSpriteFrameCache call builds a fresh
  // cache.
  CC_SAFE_RELEASE_NULL(s_pSharedSpriteFrameCache);
}

bool CCSpriteFrameCache::init() {
  // Any earlier containers are released first, so calling init again empties the cache.
  CC_SAFE_RELEASE(m_pSpriteFrames);
  CC_SAFE_RELEASE(m_pSpriteFramesAliases);
  delete m_pLoadedFileNames;
  m_pSpriteFrames = new CCDictionary();
  m_pSpriteFramesAliases = new CCDictionary();
  m_pLoadedFileNames = new std::set<std::string>();
  return true;
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary,
                                                       CCTexture2D* texture) {
  if (dictionary == nullptr) {
    return;
  }
  CCDictionary* metadata = dictionaryForKey(dictionary, "metadata");
  CCDictionary* frames = dictionaryForKey(dictionary, "frames");
  // A sheet without metadata is read as format 0.
  const int format = metadata ? intFor(metadata, "format") : 0;
  if (frames == nullptr) {
    return;
  }
  // A format outside 0 to 3 stops before any frame is made, so nothing is added.
  if (format < 0 || format > 3) {
    CCLog("CCSpriteFrameCache: unsupported sheet format %d", format);
    return;
  }

  CCDictElement* element = nullptr;
  CCDICT_FOREACH(frames, element) {
    CCDictionary* frameDict = dynamic_cast<CCDictionary*>(element->getObject());
    const char* name = element->getStrKey();
    // Existing names win: a frame already cached, from this sheet or another, is not replaced, and
    // entries that are not dictionaries are skipped.
    if (frameDict == nullptr || m_pSpriteFrames->objectForKey(name) != nullptr) {
      continue;
    }

    CCSpriteFrame* frame = new CCSpriteFrame();
    // Format 0 uses numeric keys; the untrimmed size is the absolute value of the integers, so an
    // originalWidth of -32 gives 32.
    if (format == 0) {
      const CCRect rect(floatFor(frameDict, "x"), floatFor(frameDict, "y"),
                        floatFor(frameDict, "width"), floatFor(frameDict, "height"));
      const CCPoint offset(floatFor(frameDict, "offsetX"), floatFor(frameDict, "offsetY"));
      const CCSize original(static_cast<float>(std::abs(intFor(frameDict, "originalWidth"))),
                            static_cast<float>(std::abs(intFor(frameDict, "originalHeight"))));
      frame->initWithTexture(texture, rect, false, offset, original);
    } else if (format == 1 || format == 2) {
      const CCRect rect = CCRectFromString(textFor(frameDict, "frame"));
      const bool rotated = format == 2 && boolFor(frameDict, "rotated");
      const CCPoint offset = CCPointFromString(textFor(frameDict, "offset"));
      const CCSize original = CCSizeFromString(textFor(frameDict, "sourceSize"));
      frame->initWithTexture(texture, rect, rotated, offset, original);
    } else {
      // Format 3 takes the frame's origin from "textureRect" but its size from "spriteSize".
      const CCSize size = CCSizeFromString(textFor(frameDict, "spriteSize"));
      const CCPoint offset = CCPointFromString(textFor(frameDict, "spriteOffset"));
      const CCSize original = CCSizeFromString(textFor(frameDict, "spriteSourceSize"));
      const CCRect textureRect = CCRectFromString(textFor(frameDict, "textureRect"));
      const bool rotated = boolFor(frameDict, "textureRotated");

      CCArray* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey("aliases"));
      // Each alias maps to the frame's name, not to the frame itself; a later alias with the same
      // text overwrites the earlier mapping, and entries that are not strings are ignored.
      if (aliases != nullptr && aliases->count() > 0) {
        CCString* frameName = CCString::create(name);
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(aliases, obj) {
          CCString* alias = dynamic_cast<CCString*>(obj);
          if (alias != nullptr) {
            m_pSpriteFramesAliases->setObject(frameName, alias->getCString());
          }
        }
      }
      frame->initWithTexture(
          texture, CCRect(textureRect.origin.x, textureRect.origin.y, size.width, size.height),
          rotated, offset, original);
    }
    // The dictionary retains the frame, so the creation reference is released and the cache is
    // left as its only owner.
    m_pSpriteFrames->setObject(frame, name);
    frame->release();
  }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
  // Unlike the one-argument form, this neither checks nor records the loaded-sheet set.
  CCDictionary* dict = readSheet(plist);
  if (dict == nullptr) {
    return;
  }
  addSpriteFramesWithDictionary(dict, texture);
  dict->release();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
  // When the texture does not load, the sheet is not even read.
  if (texture != nullptr) {
    addSpriteFramesWithFile(plist, texture);
  }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
  // The set is keyed by the name exactly as given, so a different spelling of the same path is
  // read again.
  if (plist == nullptr || m_pLoadedFileNames->count(plist) != 0) {
    return;
  }
  CCDictionary* dict = readSheet(plist);
  if (dict == nullptr) {
    return;
  }

  std::string texturePath;
  CCDictionary* metadata = dictionaryForKey(dict, "metadata");
  if (metadata != nullptr) {
    texturePath = textFor(metadata, "textureFileName");
  }
  if (!texturePath.empty()) {
    // A texture name from the metadata is resolved against the sheet's own location.
    texturePath =
        CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), plist);
  } else {
    texturePath = defaultTexturePath(plist);
  }

  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
  // The sheet is recorded only after its texture loads, so a failed load is tried again on the
  // next call.
  if (texture != nullptr) {
    addSpriteFramesWithDictionary(dict, texture);
    m_pLoadedFileNames->insert(plist);
  }
  dict->release();
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  // A frame name takes precedence over an alias with the same text.
  CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name));
  if (frame == nullptr) {
    CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name));
    if (key != nullptr) {
      frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(key->getCString()));
    }
  }
  return frame;
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
  CCArray* unused = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_pSpriteFrames, element) {
    // A retain count of 1 means only the frame dictionary holds the frame; keys are collected
    // first and removed afterwards, so the dictionary is not changed while it is being walked.
    if (element->getObject()->retainCount() == 1) {
      unused->addObject(CCString::create(element->getStrKey()));
    }
  }
  if (unused->count() > 0) {
    m_pSpriteFrames->removeObjectsForKeys(unused);
    // Which sheets lost frames is not tracked, so the whole loaded set is cleared; on a later add
    // the frames still held are skipped as already cached.
    m_pLoadedFileNames->clear();
  }
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
  // The sheet is read again to learn its frame names; an unreadable sheet leaves both the frames
  // and the loaded set unchanged.
  CCDictionary* dict = readSheet(plist);
  if (dict == nullptr) {
    return;
  }
  removeSpriteFramesFromDictionary(dict);
  m_pLoadedFileNames->erase(plist);
  dict->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
  CCDictionary* frames = dictionaryForKey(dictionary, "frames");
  if (frames == nullptr) {
    return;
  }
  CCArray* keys = CCArray::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(frames, element) {
    // Only names actually cached are collected; aliases that pointed to the removed frames remain
    // and then resolve to null.
    if (m_pSpriteFrames->objectForKey(element->getStrKey()) != nullptr) {
      keys->addObject(CCString::create(element->getStrKey()));
    }
  }
  m_pSpriteFrames->removeObjectsForKeys(keys);
}

NS_CC_END

/*
 * Keeps one album page's collected flags in a retained CCArray. setData refills the flags from the
 * server dictionary and finds the page's achievement row. update marks an animal at its position
 * in the row's stage-1 then stage-2 id lists, and hasGetIndex reads a flag back. init must run
 * first, because the other three methods use collected without a null check.
 */
#include "Model/DAO/TKUserPicture.h"

#include "Model/TKModelRows.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

// 1-based position of `id` in the array of CCString ids; 0 when absent.
int positionIn(CCArray* ids, const std::string& id) {
  if (ids == nullptr) {
    return 0;
  }
  for (unsigned int i = 0; i < ids->count(); ++i) {
    auto* entry = dynamic_cast<CCString*>(ids->objectAtIndex(i));
    if (entry != nullptr && id == entry->getCString()) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace

TKUserPicture::~TKUserPicture() { CC_SAFE_RELEASE(collected); }

bool TKUserPicture::init() {
  collected = CCArray::create();
  collected->retain();
  return true;
}

void TKUserPicture::setData(CCDictionary* dict) {
  // Emptied before the null check, so a null dictionary leaves the page with no flags.
  collected->removeAllObjects();
  if (dict == nullptr) {
    return;
  }
  pictureId = dict->valueForKey("id")->intValue();
  getReward1 = dict->valueForKey("getReward1")->intValue();
  getReward2 = dict->valueForKey("getReward2")->intValue();
  auto* flags = dynamic_cast<CCDictionary*>(dict->objectForKey("collected"));
  CCDictElement* element = nullptr;
  // Flags are appended in the order the dictionary yields them, one per animal.
  CCDICT_FOREACH(flags, element) { collected->addObject(element->getObject()); }
  achievementRow = TKModelRows::achievement(pictureId);
  superAnimal = TKModelRows::superAnimalOf(achievementRow);
}

void TKUserPicture::update(int itemId) {
  if (achievementRow == nullptr) {
    return;
  }
  const std::string id = std::to_string(itemId);
  CCArray* stage1 = TKModelRows::stage1Of(achievementRow);
  int position = positionIn(stage1, id);
  if (position == 0) {
    int second = positionIn(TKModelRows::stage2Of(achievementRow), id);
    if (second == 0) {
      return;
    }
    // Stage-2 positions follow stage 1: with 4 stage-1 ids, the 2nd stage-2 id gets position 6 and
    // so index 5.
    position = static_cast<int>(stage1 == nullptr ? 0 : stage1->count()) + second;
  }
  unsigned int index = static_cast<unsigned int>(position - 1);
  // An index past the flags, or an entry that is not a CCString, is left as it is.
  if (index < collected->count() &&
      dynamic_cast<CCString*>(collected->objectAtIndex(index)) != nullptr) {
    collected->replaceObjectAtIndex(index, CCString::create("1"));
  }
}

bool TKUserPicture::hasGetIndex(int index) {
  if (index < 0 || static_cast<unsigned int>(index) >= collected->count()) {
    return false;
  }
  auto* entry = dynamic_cast<CCString*>(collected->objectAtIndex(static_cast<unsigned int>(index)));
  return entry != nullptr && entry->intValue() > 0;
}

}  // namespace TillKeep

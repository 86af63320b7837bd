/*
 * Keeps up to three pet texts in a retained dictionary keyed by slot number, with petCount
 * tracking how many slots are filled. setData rebuilds the slots from the entity's pet fields.
 */
#include "Model/TKPetBuilding.h"

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCString;

TKPetBuilding::TKPetBuilding() {
  petSlots = CCDictionary::create();
  petSlots->retain();
}

TKPetBuilding::~TKPetBuilding() { CC_SAFE_RELEASE(petSlots); }

void TKPetBuilding::setData(CCDictionary* dict) {
  TKEntity::setData(dict);
  bowlCount = state;
  // The server's three slots replace what the house held, so a second fill
  // counts each pet once.
  petSlots->removeAllObjects();
  petCount = 0;
  setPet1(pet1);
  setPet2(pet2);
  setPet3(pet3);
}

void TKPetBuilding::clearPet(int slot) {
  // An empty slot returns early, so petCount is never lowered for it.
  if (petSlots->objectForKey(static_cast<long>(slot)) == nullptr) {
    return;
  }
  petSlots->removeObjectForKey(static_cast<long>(slot));
  --petCount;
  if (slot == 1) pet1.clear();
  if (slot == 2) pet2.clear();
  if (slot == 3) pet3.clear();
}

void TKPetBuilding::setPet(int slot, const std::string& text) {
  if (text.empty()) {
    return;
  }
  // Only a newly filled slot is counted, so replacing a slot's text leaves petCount unchanged.
  if (petSlots->objectForKey(static_cast<long>(slot)) == nullptr) {
    ++petCount;
  }
  petSlots->setObject(CCString::create(text), static_cast<long>(slot));
}

}  // namespace TillKeep

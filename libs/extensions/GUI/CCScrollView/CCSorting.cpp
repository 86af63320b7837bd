/*
 * Keeps an array in ascending object-id order using a linear scan from the front.
 * indexOfSortedObject finds where an id is, or where it would go, and insert, remove and lookup
 * all use that position. Remove and lookup then check the element's id before acting. Elements
 * that are not CCSortableObjects are read as id 0.
 */
#include "GUI/CCScrollView/CCSorting.h"

#include "support/data_support/ccCArray.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

namespace {

CCSortableObject* sortable(CCObject* object) { return dynamic_cast<CCSortableObject*>(object); }

}  // namespace

unsigned int CCArrayForObjectSorting::indexOfSortedObject(CCSortableObject* object) {
  if (object == nullptr) {
    return CC_INVALID_INDEX;
  }
  // The scan stops at an equal id, or where foundID falls in [previous id, current id). For
  // example, with ids 2, 5, 9, foundID 6 stops at index 2, and foundID 12 runs off the end and
  // returns count().
  const unsigned int foundID = object->getObjectID();
  unsigned int previousID = 0;
  unsigned int idx = 0;
  for (; idx < count(); ++idx) {
    CCSortableObject* element = sortable(objectAtIndex(idx));
    const unsigned int currentID = element != nullptr ? element->getObjectID() : 0;
    if (foundID == currentID || (foundID >= previousID && foundID < currentID)) {
      break;
    }
    previousID = currentID;
  }
  return idx;
}

void CCArrayForObjectSorting::insertSortedObject(CCSortableObject* object) {
  CCObject* asObject = dynamic_cast<CCObject*>(object);
  if (asObject == nullptr) {
    return;
  }
  insertObject(asObject, indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object) {
  if (count() == 0 || object == nullptr) {
    return;
  }
  const unsigned int idx = indexOfSortedObject(object);
  if (idx < count()) {
    CCSortableObject* found = sortable(objectAtIndex(idx));
    if (found != nullptr && found->getObjectID() == object->getObjectID()) {
      removeObjectAtIndex(idx);
    }
  }
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int tag) {
  if (count() == 0) {
    return nullptr;
  }
  // A local key object carries the searched id, which is the only thing the scan reads from it.
  CCSortedObject key;
  key.setObjectID(tag);
  const unsigned int idx = indexOfSortedObject(&key);
  if (idx >= count()) {
    return nullptr;
  }
  CCSortableObject* found = sortable(objectAtIndex(idx));
  if (found == nullptr || found->getObjectID() != tag) {
    return nullptr;
  }
  return found;
}

NS_CC_EXT_END

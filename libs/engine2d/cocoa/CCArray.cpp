/*
 * Implements CCArray over the ccArray storage in data, with most methods forwarding to the
 * matching ccArray function. The create functions build with new, run an init and hand the result
 * to the autorelease pool, deleting it if init fails. copyWithZone rebuilds the array element by
 * element from copies.
 */
#include "cocoa/CCArray.h"

#include <cstdarg>
#include <cstdlib>

#include "cocoa/CCDataVisitor.h"
#include "platform/CCCommon.h"

namespace engine2d {

// The constructor already allocates capacity 1, so data is set before any init; init and
// initWithCapacity free it and allocate anew.
CCArray::CCArray() : data(ccArrayNew(1)) {}

CCArray::~CCArray() { ccArrayFree(data); }

CCArray* CCArray::create() {
  CCArray* pArray = new CCArray();
  if (pArray->init()) {
    pArray->autorelease();
    return pArray;
  }
  delete pArray;
  return nullptr;
}

CCArray* CCArray::create(CCObject* pObject, ...) {
  // The list must end with a null argument: create(a, b, nullptr) appends a then b and stops at
  // the null.
  if (!pObject) {
    return nullptr;
  }
  CCArray* pArray = create();
  if (!pArray) {
    return nullptr;
  }
  va_list args;
  va_start(args, pObject);
  for (CCObject* i = pObject; i != nullptr; i = va_arg(args, CCObject*)) {
    pArray->addObject(i);
  }
  va_end(args);
  return pArray;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity) {
  CCArray* pArray = new CCArray();
  if (pArray->initWithCapacity(capacity)) {
    pArray->autorelease();
    return pArray;
  }
  delete pArray;
  return nullptr;
}

CCArray* CCArray::createWithArray(CCArray* otherArray) {
  if (!otherArray) {
    return nullptr;
  }
  CCObject* pCopy = otherArray->copy();
  if (pCopy) {
    // autorelease gives the reference the copy comes back with to the pool, so the caller does not
    // own the result.
    pCopy->autorelease();
  }
  return static_cast<CCArray*>(pCopy);
}

bool CCArray::init() { return initWithCapacity(1); }

bool CCArray::initWithCapacity(unsigned int capacity) {
  ccArrayFree(data);
  data = ccArrayNew(capacity);
  return data != nullptr;
}

unsigned int CCArray::indexOfObject(CCObject* object) const {
  return ccArrayGetIndexOfObject(data, object);
}

void CCArray::reportBadIndex() { CCAssert(false, "array index out of range"); }

CCObject* CCArray::lastObject() {
  // An empty array gives null here rather than reporting a bad index.
  if (data->count > 0) {
    return data->items[data->count - 1];
  }
  return nullptr;
}

CCObject* CCArray::randomObject() {
  if (data->count == 0) {
    return nullptr;
  }
  // rand() spans 0 .. 2^31-1; the top values round up to exactly 1.0 as a
  // float, which would index one past the end.
  float r = static_cast<float>(rand()) * (1.0f / 2147483648.0f);
  if (r >= 1.0f) {
    r = 0.0f;
  }
  unsigned int index = static_cast<unsigned int>(static_cast<float>(data->count) * r);
  // r is below 1 here, but count times r can still round up to count in float for large counts;
  // clamping keeps the index on the last element. For count 3 and r 0.5 the index is 1.
  if (index >= data->count) {
    index = data->count - 1;
  }
  return data->items[index];
}

bool CCArray::containsObject(CCObject* object) const { return ccArrayContainsObject(data, object); }

void CCArray::addObject(CCObject* object) { ccArrayAppendObjectWithResize(data, object); }

void CCArray::addObjectsFromArray(CCArray* otherArray) {
  if (!otherArray) {
    return;
  }
  ccArrayAppendArrayWithResize(data, otherArray->data);
}

void CCArray::insertObject(CCObject* object, unsigned int index) {
  ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj) {
  ccArrayRemoveObject(data, object, bReleaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj) {
  ccArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray) {
  if (!otherArray) {
    return;
  }
  ccArrayRemoveArray(data, otherArray->data);
}

void CCArray::removeAllObjects() { ccArrayRemoveAllObjects(data); }

void CCArray::exchangeObject(CCObject* object1, CCObject* object2) {
  unsigned int index1 = ccArrayGetIndexOfObject(data, object1);
  if (index1 == CC_INVALID_INDEX) {
    return;
  }
  unsigned int index2 = ccArrayGetIndexOfObject(data, object2);
  if (index2 == CC_INVALID_INDEX) {
    return;
  }
  ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2) {
  ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject) {
  // As the Part says, the flag is not consulted: the replaced element is
  // always released (callers may rely on that).
  CC_UNUSED_PARAM(bReleaseObject);
  if (uIndex >= data->count || !pObject) {
    CCAssert(false, "bad replace in an array");
    return;
  }
  // Inserting before removing puts pObject at uIndex and shifts the old element to uIndex + 1.
  // When pObject is the very element being replaced, the retain from the insert keeps it alive
  // through the release that follows.
  ccArrayInsertObjectAtIndex(data, pObject, uIndex);
  ccArrayRemoveObjectAtIndex(data, uIndex + 1, true);
}

CCObject* CCArray::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  CCArray* pArray = new CCArray();
  pArray->initWithCapacity(data->count > 0 ? data->count : 1);
  for (unsigned int i = 0; i < data->count; ++i) {
    CCObject* pCopy = data->items[i]->copy();
    if (!pCopy) {
      // An element without copy support is left out of the copy.
      CCAssert(false, "array element cannot be copied");
      continue;
    }
    pArray->addObject(pCopy);
    // addObject has taken its own reference, so this release leaves the copy owned by the new
    // array alone.
    pCopy->release();
  }
  // The result comes from new and is not autoreleased; the caller owns it.
  return pArray;
}

// Double dispatch: the visitor's overload for CCArray handles it.
void CCArray::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace engine2d

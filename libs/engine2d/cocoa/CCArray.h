#pragma once
// The engine's ordered container of objects. It retains what it holds and
// releases what it drops; comparisons are by address.

#include "cocoa/CCObject.h"
#include "support/data_support/ccCArray.h"

namespace engine2d {

/// Walks an array forwards, binding each element to `__object__` (a
/// CCObject*-compatible variable declared by the caller). A null or empty
/// array gives no steps. The array must not change during the walk.
#define CCARRAY_FOREACH(__array__, __object__)                                                 \
  for (::engine2d::CCObject** __arr__ =                                                        \
           ((__array__) && (__array__)->data->count > 0) ? (__array__)->data->items : nullptr, \
                              ** __end__ = __arr__ ? __arr__ + (__array__)->data->count - 1    \
                                                   : nullptr;                                  \
       __arr__ != nullptr && __arr__ <= __end__ && (((__object__) = *__arr__) != nullptr);     \
       __arr__++)

class CCArray : public CCObject {
 public:
  CCArray();
  ~CCArray() override;

  /// An empty, autoreleased array of capacity 1.
  static CCArray* create();
  /// The given objects up to a terminating null, in order; null when the
  /// first one is null.
  static CCArray* create(CCObject* pObject, ...);
  static CCArray* createWithCapacity(unsigned int capacity);
  /// An autoreleased deep copy of `otherArray`.
  static CCArray* createWithArray(CCArray* otherArray);
  // Read from a property list; defined with the file utilities.
  static CCArray* createWithContentsOfFile(const char* pFileName);
  static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);

  /// Discard the current storage (releasing its elements); start empty.
  bool init();
  bool initWithCapacity(unsigned int capacity);

  unsigned int count() const { return data->count; }
  /// CC_INVALID_INDEX when absent.
  unsigned int indexOfObject(CCObject* object) const;
  /// The element at `index`; an index at or past count() is a caller error
  /// (reported, null returned).
  CCObject* objectAtIndex(unsigned int index) {
    if (index < data->count) {
      return data->items[index];
    }
    reportBadIndex();
    return nullptr;
  }
  CCObject* lastObject();
  CCObject* randomObject();
  /// Address identity, never isEqual.
  bool containsObject(CCObject* object) const;

  void addObject(CCObject* object);
  void addObjectsFromArray(CCArray* otherArray);
  void insertObject(CCObject* object, unsigned int index);

  /// Removes the last element (released while its slot still counts). On an
  /// empty array this is a caller error: reported, nothing changes.
  void removeLastObject(bool bReleaseObj = true) {
    if (data->count == 0) {
      reportBadIndex();
      return;
    }
    if (bReleaseObj) {
      data->items[data->count - 1]->release();
    }
    data->count--;
  }
  void removeObject(CCObject* object, bool bReleaseObj = true);
  void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
  void removeObjectsInArray(CCArray* otherArray);
  void removeAllObjects();

  /// Swaps the first occurrences of both; nothing unless both are present.
  void exchangeObject(CCObject* object1, CCObject* object2);
  void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
  /// Puts `pObject` at `uIndex` in place of the element there, which is
  /// always released: `bReleaseObject` is not consulted (as in the Part).
  void replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject = true);

  /// Deep copy: every element is copied; the zone is ignored.
  CCObject* copyWithZone(CCZone* pZone) override;
  void acceptVisitor(CCDataVisitor& visitor) override;

  /// The storage, for code that walks or edits it directly.
  ccArray* data;

 private:
  static void reportBadIndex();
};

}  // namespace engine2d

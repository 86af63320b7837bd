#pragma once
// Growable C arrays: ccArray holds retained CCObject pointers, ccCArray holds
// plain pointers and retains nothing. Both grow by doubling and never shrink.
// Indexes and arguments are the caller's duty; they are not checked.

#include <climits>

#include "cocoa/CCObject.h"

namespace engine2d {

/// Returned by the index lookups when nothing matches.
constexpr unsigned int CC_INVALID_INDEX = 0xffffffffu;

typedef struct _ccArray {
  unsigned int count;     ///< elements in use
  unsigned int capacity;  ///< slots allocated; never 0
  CCObject** items;       ///< slots 0 .. count-1 hold one reference each
} ccArray;

/// A new record with `capacity` zero-filled slots (1 when 0).
ccArray* ccArrayNew(unsigned int capacity);
/// Releases every element, frees the record and sets `arr` to null.
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
/// Doubles until count + extra slots fit.
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
/// First index holding `object` (same address), or CC_INVALID_INDEX.
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
/// Retains and appends; the caller has made room beforehand.
void ccArrayAppendObject(ccArray* arr, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
/// Appends (retaining) every element of `plus`; the caller has made room.
void ccArrayAppendArray(ccArray* arr, ccArray* plus);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plus);
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2);
/// Releases first (when asked), then closes the gap.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj = true);
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj = true);
/// Removes (releasing) the first occurrence of each element of `minus`.
void ccArrayRemoveArray(ccArray* arr, ccArray* minus);
/// Releases every element, last first; the capacity stays.
void ccArrayRemoveAllObjects(ccArray* arr);

typedef struct _ccCArray {
  unsigned int count;
  unsigned int capacity;
  void** items;
} ccCArray;

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayRemoveAllValues(ccCArray* arr);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
/// Stores the value, then doubles when the array became full.
void ccCArrayAppendValue(ccCArray* arr, void* value);
/// Removes the first slot equal to `value`; keeps the order of the rest.
void ccCArrayRemoveValue(ccCArray* arr, void* value);

}  // namespace engine2d

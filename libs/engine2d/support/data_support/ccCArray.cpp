/*
 * Two growable pointer lists in plain C memory. ccArray retains each CCObject it stores and
 * releases it on removal, while ccCArray keeps raw pointers it never owns. Both keep items packed
 * in slots [0, count) and shift the tail with memmove, so order survives inserts and removals.
 * Growth doubles the capacity through realloc, and a requested capacity of 0 becomes 1 so that
 * doubling always gains room.
 */
#include "support/data_support/ccCArray.h"

#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"

namespace engine2d {

namespace {

// Growth failure is not recoverable for these records: the engine cannot go
// on with a half-grown list, so it stops like the hash tables do.
void* reallocOrDie(void* p, size_t bytes) {
  void* q = realloc(p, bytes);
  if (!q) {
    CCLog("engine2d: out of memory growing an array");
    abort();
  }
  return q;
}

}  // namespace

ccArray* ccArrayNew(unsigned int capacity) {
  if (capacity == 0) {
    capacity = 1;
  }
  // Raw malloc, so each field is set by hand; items comes from calloc, which zeroes the unused
  // slots.
  ccArray* arr = static_cast<ccArray*>(malloc(sizeof(ccArray)));
  if (!arr) {
    return nullptr;
  }
  arr->count = 0;
  arr->capacity = capacity;
  arr->items = static_cast<CCObject**>(calloc(capacity, sizeof(CCObject*)));
  if (!arr->items) {
    free(arr);
    return nullptr;
  }
  return arr;
}

// Taken by reference so the caller's pointer ends up null; stored objects are released before the
// buffer is freed.
void ccArrayFree(ccArray*& arr) {
  if (!arr) {
    return;
  }
  ccArrayRemoveAllObjects(arr);
  free(arr->items);
  free(arr);
  arr = nullptr;
}

void ccArrayDoubleCapacity(ccArray* arr) {
  unsigned int newCapacity = arr->capacity * 2;
  arr->items = static_cast<CCObject**>(
      reallocOrDie(arr->items, static_cast<size_t>(newCapacity) * sizeof(CCObject*)));
  arr->capacity = newCapacity;
}

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra) {
  // Doubles until the extra fits: count 5, capacity 6, extra 4 needs 9, so capacity 6 becomes 12.
  while (arr->capacity < arr->count + extra) {
    ccArrayDoubleCapacity(arr);
  }
}

unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object) {
  CCObject** items = arr->items;
  const unsigned int n = arr->count;
  for (unsigned int i = 0; i < n; ++i) {
    if (items[i] == object) {
      return i;
    }
  }
  return CC_INVALID_INDEX;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object) {
  return ccArrayGetIndexOfObject(arr, object) != CC_INVALID_INDEX;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object) {
  if (!object) {
    CCAssert(false, "null object appended to an array");
    return;
  }
  if (arr->count >= arr->capacity) {
    // The caller forgot to make room; grow rather than write past the end.
    CCAssert(false, "no free slot in the array");
    ccArrayDoubleCapacity(arr);
  }
  // One reference per slot: the same object appended twice is retained twice.
  object->retain();
  arr->items[arr->count] = object;
  arr->count++;
}

void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object) {
  ccArrayEnsureExtraCapacity(arr, 1);
  ccArrayAppendObject(arr, object);
}

void ccArrayAppendArray(ccArray* arr, ccArray* plus) {
  if (arr == plus) {
    CCAssert(false, "an array appended to itself");
    return;
  }
  const unsigned int n = plus->count;
  for (unsigned int i = 0; i < n; ++i) {
    ccArrayAppendObject(arr, plus->items[i]);
  }
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plus) {
  // Room for all of plus is made up front, so the per-object append never reaches its no-room
  // branch.
  ccArrayEnsureExtraCapacity(arr, plus->count);
  ccArrayAppendArray(arr, plus);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index) {
  // An index equal to count is allowed and appends at the end.
  if (index > arr->count || !object) {
    CCAssert(false, "bad insert into an array");
    return;
  }
  ccArrayEnsureExtraCapacity(arr, 1);
  // Example: with count 4, inserting at 1 moves slots 1..3 to 2..4 before the object lands in slot
  // 1.
  const unsigned int remaining = arr->count - index;
  if (remaining > 0) {
    memmove(&arr->items[index + 1], &arr->items[index], sizeof(CCObject*) * remaining);
  }
  object->retain();
  arr->items[index] = object;
  arr->count++;
}

void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2) {
  if (index1 >= arr->count || index2 >= arr->count) {
    CCAssert(false, "swap index out of range");
    return;
  }
  CCObject* tmp = arr->items[index1];
  arr->items[index1] = arr->items[index2];
  arr->items[index2] = tmp;
}

// With bReleaseObj false, the array's reference passes to the caller instead of being dropped.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj) {
  if (index >= arr->count) {
    CCAssert(false, "remove index out of range");
    return;
  }
  // Released while its slot still counts, so a destructor that looks at the
  // array sees consistent contents.
  if (bReleaseObj && arr->items[index]) {
    arr->items[index]->release();
  }
  // After the decrement, remaining counts the slots past index: with count 5, removing index 1
  // leaves count 4 and shifts 3 slots left.
  arr->count--;
  const unsigned int remaining = arr->count - index;
  if (remaining > 0) {
    memmove(&arr->items[index], &arr->items[index + 1], sizeof(CCObject*) * remaining);
  }
}

void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj) {
  unsigned int index = ccArrayGetIndexOfObject(arr, object);
  if (index != CC_INVALID_INDEX) {
    ccArrayRemoveObjectAtIndex(arr, index, bReleaseObj);
  }
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minus) {
  if (arr == minus) {
    // Walking the array being emptied would skip elements; empty it at once.
    ccArrayRemoveAllObjects(arr);
    return;
  }
  const unsigned int n = minus->count;
  for (unsigned int i = 0; i < n; ++i) {
    // Each pointer in minus removes at most its first occurrence in arr; pointers not found in arr
    // are ignored.
    ccArrayRemoveObject(arr, minus->items[i], true);
  }
}

void ccArrayRemoveAllObjects(ccArray* arr) {
  // Empties from the end. The count drops before each release, so a destructor sees the array
  // without that slot.
  while (arr->count > 0) {
    arr->count--;
    arr->items[arr->count]->release();
  }
}

ccCArray* ccCArrayNew(unsigned int capacity) {
  if (capacity == 0) {
    capacity = 1;
  }
  ccCArray* arr = static_cast<ccCArray*>(malloc(sizeof(ccCArray)));
  if (!arr) {
    return nullptr;
  }
  arr->count = 0;
  arr->capacity = capacity;
  // malloc rather than calloc: slots at or past count are never read, so they stay uninitialised.
  arr->items = static_cast<void**>(malloc(capacity * sizeof(void*)));
  if (!arr->items) {
    free(arr);
    return nullptr;
  }
  return arr;
}

// Takes the pointer by value, so unlike ccArrayFree it leaves the caller's pointer uncleared.
void ccCArrayFree(ccCArray* arr) {
  if (!arr) {
    return;
  }
  arr->count = 0;
  free(arr->items);
  free(arr);
}

// There is no ownership to drop, so resetting count suffices and the buffer is kept.
void ccCArrayRemoveAllValues(ccCArray* arr) { arr->count = 0; }

bool ccCArrayContainsValue(ccCArray* arr, void* value) {
  for (unsigned int i = 0; i < arr->count; ++i) {
    if (arr->items[i] == value) {
      return true;
    }
  }
  return false;
}

void ccCArrayAppendValue(ccCArray* arr, void* value) {
  // Written before any check because capacity stays above count: when an append fills the last
  // slot, capacity doubles at once, so 4 becomes 8 when count reaches 4.
  arr->items[arr->count] = value;
  arr->count++;
  if (arr->count >= arr->capacity) {
    unsigned int newCapacity = arr->capacity * 2;
    arr->items = static_cast<void**>(
        reallocOrDie(arr->items, static_cast<size_t>(newCapacity) * sizeof(void*)));
    arr->capacity = newCapacity;
  }
}

void ccCArrayRemoveValue(ccCArray* arr, void* value) {
  // Only the first match is removed; later duplicates stay.
  for (unsigned int i = 0; i < arr->count; ++i) {
    if (arr->items[i] == value) {
      arr->count--;
      const unsigned int remaining = arr->count - i;
      if (remaining > 0) {
        memmove(&arr->items[i], &arr->items[i + 1], sizeof(void*) * remaining);
      }
      return;
    }
  }
}

}  // namespace engine2d

#pragma once
// A small vector of retained object pointers: every element is held with a
// reference, `clear()` releases them all, and so does destroying the array.

#include <cstddef>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

template <typename T>
class TKArray {
 public:
  TKArray() = default;
  TKArray(const TKArray&) = delete;
  TKArray& operator=(const TKArray&) = delete;
  ~TKArray() { clear(); }

  void reserve(std::size_t n) { items.reserve(n); }
  /// Appends `item` with a reference; null is not stored.
  void push_back(T* item) {
    if (item == nullptr) {
      return;
    }
    item->retain();
    items.push_back(item);
  }
  /// Releases every element and empties the array.
  void clear() {
    std::vector<T*> held;
    held.swap(items);
    for (T* item : held) {
      item->release();
    }
  }
  std::size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  T* operator[](std::size_t i) const { return items[i]; }
  typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items.end(); }

 private:
  std::vector<T*> items;
};

}  // namespace TillKeep

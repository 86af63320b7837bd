#pragma once
// An ordered map from key to engine object that holds one reference to every
// value in it.

#include <map>

namespace TillKeep {

template <class Key, class Value>
class TKDictionary {
 public:
  using Map = std::map<Key, Value>;

  TKDictionary() = default;
  ~TKDictionary() { clear(); }
  TKDictionary(const TKDictionary&) = delete;
  TKDictionary& operator=(const TKDictionary&) = delete;

  /// Stores `value` under `key`, replacing (and releasing) an earlier value.
  /// The new value is retained first, so re-inserting the stored value keeps
  /// it alive.
  void insert(const Key& key, Value value) {
    if (value != nullptr) value->retain();
    auto it = m_map.find(key);
    if (it == m_map.end()) {
      m_map.emplace(key, value);
      return;
    }
    Value old = it->second;
    it->second = value;
    if (old != nullptr) old->release();
  }

  /// Releases the value and removes the entry; false when the key is absent.
  bool erase(const Key& key) {
    auto it = m_map.find(key);
    if (it == m_map.end()) return false;
    Value old = it->second;
    m_map.erase(it);
    if (old != nullptr) old->release();
    return true;
  }

  /// Releases every value and empties the map.
  void clear() {
    Map values;
    values.swap(m_map);
    for (auto& entry : values) {
      if (entry.second != nullptr) entry.second->release();
    }
  }

  // Lookups go straight to the map.
  const Map& map() const { return m_map; }
  typename Map::const_iterator find(const Key& key) const { return m_map.find(key); }
  typename Map::const_iterator begin() const { return m_map.begin(); }
  typename Map::const_iterator end() const { return m_map.end(); }
  size_t size() const { return m_map.size(); }
  bool empty() const { return m_map.empty(); }

 private:
  Map m_map;
};

}  // namespace TillKeep

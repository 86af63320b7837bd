#pragma once
// A reference-counted dictionary of engine objects by text key, whose text
// reads never fail: a missing or non-text value reads as one shared empty
// text.

#include <string>

#include "Util/Conf/TKDictionary.h"
#include "engine2d.h"

NS_CC_EXT_BEGIN

class TKDict : public CCObject {
 public:
  /// A new, empty, autoreleased dictionary.
  static TKDict* create();

  ~TKDict() override;

  /// The text under `key`; the shared empty text (never to be changed) when
  /// the key is missing or its value is not a text. Never null.
  const CCString* valueForKey(const std::string& key) const;
  /// The object under `key`, or null.
  CCObject* objectForKey(const std::string& key) const;
  /// Stores `value` under `key` (retained), releasing the value it replaces.
  void insert(const std::string& key, CCObject* value) { m_dictionary.insert(key, value); }
  bool erase(const std::string& key) { return m_dictionary.erase(key); }
  size_t count() const { return m_dictionary.size(); }

  const TillKeep::TKDictionary<std::string, CCObject*>& getDictionary() const {
    return m_dictionary;
  }

 private:
  TKDict() = default;

  TillKeep::TKDictionary<std::string, CCObject*> m_dictionary;
};

NS_CC_EXT_END

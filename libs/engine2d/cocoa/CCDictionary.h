#pragma once
// Maps string or integer keys (never both in one dictionary) to retained
// objects, keeping insertion order.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "cocoa/CCObject.h"

namespace engine2d {

class CCArray;
class CCString;
class CCDictionary;

class CCDictElement {
 public:
  /// A string-keyed element; the key is kept whole.
  CCDictElement(const char* pszKey, CCObject* pObject);
  CCDictElement(const std::string& strKey, CCObject* pObject);
  /// An integer-keyed element (empty string key).
  CCDictElement(intptr_t iKey, CCObject* pObject);
  ~CCDictElement() {}

  /// The string key; empty in an integer-keyed element.
  const char* getStrKey() const { return m_pStrKey->c_str(); }
  /// The integer key; 0 in a string-keyed element.
  intptr_t getIntKey() const { return m_iKey; }
  CCObject* getObject() const { return m_pObject; }
  /// The element inserted after this one, or null.
  CCDictElement* getNext() const { return m_pNext; }

 private:
  // An element of a dictionary, whose key text lives in the dictionary's
  // index (stored once, never moved while the element exists).
  CCDictElement(const std::string* pIndexKey, CCObject* pObject);
  CCDictElement(const CCDictElement&) = delete;
  CCDictElement& operator=(const CCDictElement&) = delete;

  std::string m_strKey;          // own text of a stand-alone element
  const std::string* m_pStrKey;  // the key text: m_strKey or the index's copy
  intptr_t m_iKey;
  CCObject* m_pObject;
  // Insertion order.
  CCDictElement* m_pPrev;
  CCDictElement* m_pNext;

  friend class CCDictionary;
};

/// Walks a dictionary in insertion order, binding each element to
/// `__element__` (a CCDictElement* declared by the caller). The next element
/// is read before the body runs, so the body may remove the current one; it
/// must not add or remove any other. A null dictionary gives no steps.
#define CCDICT_FOREACH(__dict__, __element__)                                                  \
  for (::engine2d::CCDictElement* __dict_next__ =                                              \
           (((__element__) = ((__dict__) ? (__dict__)->m_pElements : nullptr)) != nullptr      \
                ? (__element__)->getNext()                                                     \
                : nullptr);                                                                    \
       (__element__) != nullptr;                                                               \
       (__element__) = __dict_next__, __dict_next__ = __dict_next__ ? __dict_next__->getNext() \
                                                                    : nullptr)

class CCDictionary : public CCObject {
 public:
  CCDictionary();
  ~CCDictionary() override;

  unsigned int count();
  /// The keys in element order as new CCString or CCInteger objects; null
  /// when the dictionary is empty.
  CCArray* allKeys();

  CCObject* objectForKey(const std::string& key);
  CCObject* objectForKey(long key);
  /// The CCString stored under `key`; an empty string when the key is absent
  /// or holds another class.
  CCString* valueForKey(const std::string& key);

  /// Adds or replaces. A replaced key moves to the end of the order.
  void setObject(CCObject* pObject, const std::string& key);
  void setObject(CCObject* pObject, long key);

  void removeObjectForKey(const std::string& key);
  void removeObjectForKey(long key);
  /// Removes the key text of each CCString in `pKeyArray`.
  void removeObjectsForKeys(CCArray* pKeyArray);
  void removeObjectForElememt(CCDictElement* pElement);
  /// Empties the dictionary; the key kind stays.
  void removeAllObjects();

  /// Deep copy: every object is copied; the zone is ignored.
  CCObject* copyWithZone(CCZone* pZone) override;
  void acceptVisitor(CCDataVisitor& visitor) override;

  static CCDictionary* create();
  // Read from or written to a property list; defined with the file utilities.
  static CCDictionary* createWithContentsOfFile(const char* pFileName);
  static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);
  bool writeToFile(const char* fullPath);

 private:
  // What a lookup needs, kept in the index entry itself.
  struct Slot {
    CCObject* object;
    CCDictElement* element;
  };

  void setObjectUnSafe(CCObject* pObject, const std::string& key);
  void setObjectUnSafe(CCObject* pObject, long key);
  const Slot* findSlot(const std::string& key) const;
  const Slot* findSlot(long key) const;
  void appendElement(CCDictElement* pElement);
  void unlinkElement(CCDictElement* pElement);

  // Hashes every key whatever the table's size (the standard library would
  // otherwise compare a small table's keys one by one on every lookup); the
  // codes stay cached in the entries.
  struct KeyHash {
    std::size_t operator()(const std::string& key) const { return std::hash<std::string>()(key); }
  };

  std::unordered_map<std::string, Slot, KeyHash> m_strIndex;
  std::unordered_map<intptr_t, Slot> m_intIndex;
  CCDictElement* m_pLast;
  unsigned int m_uCount;

 public:
  /// The first element in insertion order, null when empty; walk the
  /// elements with CCDICT_FOREACH.
  CCDictElement* m_pElements;

  enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };
  CCDictType m_eDictType;

 private:
  // True when keys of `kind` may be used here; an empty-kind dictionary takes
  // `kind` when `adopt` is set. A mismatch asserts.
  bool keyKindFits(CCDictType kind, bool adopt);
  // The string- and integer-keyed forms of the public calls.
  template <typename Key>
  CCObject* objectFor(const Key& key, CCDictType kind);
  template <typename Key>
  void setObjectFor(CCObject* pObject, const Key& key, CCDictType kind);
  template <typename Key>
  void removeObjectFor(const Key& key, CCDictType kind);
};

}  // namespace engine2d

/*
 * Keeps each entry twice: in a doubly linked list of CCDictElement in insertion order, which
 * iteration and removal walk, and in a hash index per key kind whose Slot points back at the
 * element and its object. Inserts retain the object and append an element. Removal unlinks the
 * element and erases its index entry, then releases the object and deletes the element. The first
 * keyed insertion fixes the dictionary's key kind, and every later call checks its key against
 * that kind.
 */
#include "cocoa/CCDictionary.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace engine2d {

CCDictElement::CCDictElement(const char* pszKey, CCObject* pObject)
    : m_strKey(pszKey ? pszKey : ""),
      m_pStrKey(&m_strKey),
      m_iKey(0),
      m_pObject(pObject),
      m_pPrev(nullptr),
      m_pNext(nullptr) {}

CCDictElement::CCDictElement(const std::string& strKey, CCObject* pObject)
    : m_strKey(strKey),
      m_pStrKey(&m_strKey),
      m_iKey(0),
      m_pObject(pObject),
      m_pPrev(nullptr),
      m_pNext(nullptr) {}

// The string key pointer refers to the empty m_strKey, so getStrKey gives an empty string.
CCDictElement::CCDictElement(intptr_t iKey, CCObject* pObject)
    : m_pStrKey(&m_strKey), m_iKey(iKey), m_pObject(pObject), m_pPrev(nullptr), m_pNext(nullptr) {}

// Does not copy the key: the element points at the text stored as the index entry's key, and its
// own m_strKey stays empty.
CCDictElement::CCDictElement(const std::string* pIndexKey, CCObject* pObject)
    : m_pStrKey(pIndexKey), m_iKey(0), m_pObject(pObject), m_pPrev(nullptr), m_pNext(nullptr) {}

namespace {
const char kStrOnInt[] = "string key used on an integer-keyed dictionary";
const char kIntOnStr[] = "integer key used on a string-keyed dictionary";
}  // namespace

CCDictionary::CCDictionary()
    : m_pLast(nullptr), m_uCount(0), m_pElements(nullptr), m_eDictType(kCCDictUnknown) {}

// Releasing every object here balances the retain each insert took.
CCDictionary::~CCDictionary() { removeAllObjects(); }

unsigned int CCDictionary::count() { return m_uCount; }

// Links the element after m_pLast, or as the head when the list is empty, and counts it. It does
// not touch either index.
void CCDictionary::appendElement(CCDictElement* pElement) {
  pElement->m_pPrev = m_pLast;
  pElement->m_pNext = nullptr;
  if (m_pLast) {
    m_pLast->m_pNext = pElement;
  } else {
    m_pElements = pElement;
  }
  m_pLast = pElement;
  ++m_uCount;
}

void CCDictionary::unlinkElement(CCDictElement* pElement) {
  if (pElement->m_pPrev) {
    pElement->m_pPrev->m_pNext = pElement->m_pNext;
  } else {
    m_pElements = pElement->m_pNext;
  }
  if (pElement->m_pNext) {
    pElement->m_pNext->m_pPrev = pElement->m_pPrev;
  } else {
    m_pLast = pElement->m_pPrev;
  }
  pElement->m_pPrev = nullptr;
  pElement->m_pNext = nullptr;
  --m_uCount;
  if (m_eDictType == kCCDictInt) {
    m_intIndex.erase(pElement->m_iKey);
  } else {
    // Erase through an iterator: the key text belongs to the entry itself.
    auto it = m_strIndex.find(*pElement->m_pStrKey);
    if (it != m_strIndex.end()) {
      m_strIndex.erase(it);
    }
    // The index entry that held the key text is gone, so the element is pointed back at its own
    // empty string before anything reads getStrKey.
    pElement->m_pStrKey = &pElement->m_strKey;
  }
  if (m_uCount == 0) {
    // An emptied dictionary gives its table memory back.
    decltype(m_strIndex)().swap(m_strIndex);
    std::unordered_map<intptr_t, Slot>().swap(m_intIndex);
  }
}

// Each key object is created with one reference, added to the array, then released, so the array's
// reference is what keeps it.
CCArray* CCDictionary::allKeys() {
  if (m_uCount == 0) {
    return nullptr;
  }
  CCArray* pArray = CCArray::createWithCapacity(m_uCount);
  for (CCDictElement* pElement = m_pElements; pElement; pElement = pElement->m_pNext) {
    CCObject* pKey = nullptr;
    if (m_eDictType == kCCDictStr) {
      pKey = new CCString(*pElement->m_pStrKey);
    } else {
      pKey = new CCInteger(static_cast<int>(pElement->m_iKey));
    }
    pArray->addObject(pKey);
    pKey->release();
  }
  return pArray;
}

const CCDictionary::Slot* CCDictionary::findSlot(const std::string& key) const {
  auto it = m_strIndex.find(key);
  return it != m_strIndex.end() ? &it->second : nullptr;
}

const CCDictionary::Slot* CCDictionary::findSlot(long key) const {
  auto it = m_intIndex.find(static_cast<intptr_t>(key));
  return it != m_intIndex.end() ? &it->second : nullptr;
}

// A lookup or removal on a dictionary that has never stored anything returns quietly without
// asserting. removeAllObjects keeps the kind, so an emptied dictionary still rejects the other key
// kind.
bool CCDictionary::keyKindFits(CCDictType kind, bool adopt) {
  if (m_eDictType == kCCDictUnknown) {
    if (!adopt) {
      return false;  // nothing stored yet, under either kind
    }
    m_eDictType = kind;
  }
  if (m_eDictType != kind) {
    CCAssert(false, kind == kCCDictStr ? kStrOnInt : kIntOnStr);
    return false;
  }
  return true;
}

template <typename Key>
CCObject* CCDictionary::objectFor(const Key& key, CCDictType kind) {
  if (!keyKindFits(kind, false)) {
    return nullptr;
  }
  const Slot* pSlot = findSlot(key);
  return pSlot ? pSlot->object : nullptr;
}

template <typename Key>
void CCDictionary::setObjectFor(CCObject* pObject, const Key& key, CCDictType kind) {
  if (!pObject) {
    CCAssert(false, "null object set in a dictionary");
    return;
  }
  if (!keyKindFits(kind, true)) {
    return;
  }
  const Slot* pSlot = findSlot(key);
  if (!pSlot) {
    // Reached only when findSlot found no entry, which the unsafe inserts rely on. Storing the
    // same object again under its own key changes nothing, order included.
    setObjectUnSafe(pObject, key);
  } else if (pSlot->object != pObject) {
    // The entry keeps its index slot and element, takes the new object and
    // moves to the end of the order. The old object is released last, once
    // the dictionary is consistent: it may own the new one, and its
    // destructor may use the dictionary.
    CCDictElement* pElement = pSlot->element;
    CCObject* pOld = pSlot->object;
    pObject->retain();
    const_cast<Slot*>(pSlot)->object = pObject;
    pElement->m_pObject = pObject;
    // Example: with the order a, b, c, replacing b's object unlinks b and appends it, giving a, c,
    // b. The count is lowered first because appendElement raises it again.
    if (pElement != m_pLast) {
      if (pElement->m_pPrev) {
        pElement->m_pPrev->m_pNext = pElement->m_pNext;
      } else {
        m_pElements = pElement->m_pNext;
      }
      pElement->m_pNext->m_pPrev = pElement->m_pPrev;
      --m_uCount;
      appendElement(pElement);
    }
    pOld->release();
  }
}

template <typename Key>
void CCDictionary::removeObjectFor(const Key& key, CCDictType kind) {
  if (!keyKindFits(kind, false)) {
    return;
  }
  const Slot* pSlot = findSlot(key);
  if (pSlot) {
    removeObjectForElememt(pSlot->element);
  }
}

CCObject* CCDictionary::objectForKey(const std::string& key) { return objectFor(key, kCCDictStr); }

CCObject* CCDictionary::objectForKey(long key) { return objectFor(key, kCCDictInt); }

// A missing key or a non-CCString object yields a new empty CCString from create rather than null,
// so callers can read the result without a null check.
CCString* CCDictionary::valueForKey(const std::string& key) {
  CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
  if (!pStr) {
    pStr = CCString::create("");
  }
  return pStr;
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key) {
  // A fresh key is inserted with a single hash of its text; a present one
  // takes the replacing path.
  if (pObject && m_eDictType == kCCDictStr) {
    // The slot's element starts null and is set once the element exists, because the element needs
    // the address of the key text just stored.
    auto result = m_strIndex.try_emplace(key, Slot{pObject, nullptr});
    if (result.second) {
      pObject->retain();
      CCDictElement* pElement = new CCDictElement(&result.first->first, pObject);
      result.first->second.element = pElement;
      appendElement(pElement);
      return;
    }
  }
  setObjectFor(pObject, key, kCCDictStr);
}

void CCDictionary::setObject(CCObject* pObject, long key) {
  setObjectFor(pObject, key, kCCDictInt);
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, const std::string& key) {
  pObject->retain();
  // The key is copied once, into the index; the element refers to it.
  auto result = m_strIndex.emplace(key, Slot{pObject, nullptr});
  CCDictElement* pElement = new CCDictElement(&result.first->first, pObject);
  result.first->second.element = pElement;
  appendElement(pElement);
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, long key) {
  pObject->retain();
  CCDictElement* pElement = new CCDictElement(static_cast<intptr_t>(key), pObject);
  // The element is built before the index entry, so the entry can point at it straight away.
  m_intIndex.emplace(pElement->m_iKey, Slot{pObject, pElement});
  appendElement(pElement);
}

void CCDictionary::removeObjectForKey(const std::string& key) { removeObjectFor(key, kCCDictStr); }

void CCDictionary::removeObjectForKey(long key) { removeObjectFor(key, kCCDictInt); }

// Each key's text is looked up as a string key, so on an integer-keyed dictionary each call
// asserts through keyKindFits.
void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray) {
  CCObject* pObject = nullptr;
  CCARRAY_FOREACH(pKeyArray, pObject) {
    CCString* pKey = dynamic_cast<CCString*>(pObject);
    if (!pKey) {
      CCAssert(false, "dictionary key array holds a non-string");
      continue;
    }
    removeObjectForKey(pKey->m_sString);
  }
}

void CCDictionary::removeObjectForElememt(CCDictElement* pElement) {
  if (!pElement) {
    return;
  }
  // The element leaves the dictionary before its object is released, so a
  // destructor run by the release sees a consistent dictionary.
  unlinkElement(pElement);
  pElement->m_pObject->release();
  delete pElement;
}

void CCDictionary::removeAllObjects() {
  // Always take the current first element: a destructor run by a release
  // may remove other elements meanwhile.
  while (m_pElements) {
    removeObjectForElememt(m_pElements);
  }
}

// The new dictionary is filled through setObject, so it takes the source's key kind with the first
// copied entry and keeps the same order. It is returned without autorelease.
CCObject* CCDictionary::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  CCDictionary* pNewDict = new CCDictionary();
  for (CCDictElement* pElement = m_pElements; pElement; pElement = pElement->m_pNext) {
    CCObject* pCopy = pElement->m_pObject->copy();
    if (!pCopy) {
      // An object without copy support is left out of the copy.
      CCAssert(false, "dictionary object cannot be copied");
      continue;
    }
    if (m_eDictType == kCCDictStr) {
      pNewDict->setObject(pCopy, *pElement->m_pStrKey);
    } else if (m_eDictType == kCCDictInt) {
      pNewDict->setObject(pCopy, static_cast<long>(pElement->m_iKey));
    }
    // setObject retained the copy, so the local reference is dropped here.
    pCopy->release();
  }
  return pNewDict;
}

void CCDictionary::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

// Returned autoreleased, so the caller must retain it to keep it past the pool's next clear.
CCDictionary* CCDictionary::create() {
  CCDictionary* pRet = new CCDictionary();
  pRet->autorelease();
  return pRet;
}

}  // namespace engine2d

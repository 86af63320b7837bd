#pragma once
// Holds one retained engine object (or nothing), for components that keep
// callbacks, commands or strings for later:
//
//   CCSafeObject<CCString*> m_title;
//   m_title.setObject(CCString::create("Hi"));   // retained until replaced
//
// Copies retain the held object too; destruction releases it.

#include "engine2d.h"

NS_CC_EXT_BEGIN

template <class T>
class CCSafeObject {
 public:
  CCSafeObject() : m_object(nullptr) {}
  explicit CCSafeObject(T object) : m_object(nullptr) { setObject(object); }
  CCSafeObject(const CCSafeObject& other) : m_object(other.m_object) {
    if (m_object) {
      m_object->retain();
    }
  }
  CCSafeObject& operator=(const CCSafeObject& other) {
    setObject(other.m_object);
    return *this;
  }
  virtual ~CCSafeObject() {
    if (m_object) {
      m_object->release();
    }
  }

  virtual T getObject() const { return m_object; }

  /// Retains `object` (when not null) and releases the old one; nothing when
  /// `object` is already held.
  virtual void setObject(T object) {
    if (object == m_object) {
      return;
    }
    if (object) {
      object->retain();
    }
    T old = m_object;
    m_object = object;
    if (old) {
      old->release();
    }
  }

 private:
  T m_object;
};

NS_CC_EXT_END

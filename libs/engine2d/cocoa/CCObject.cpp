#include "cocoa/CCObject.h"

#include <atomic>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDataVisitor.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"

namespace engine2d {

namespace {
// Ids are handed out from 1 upwards and never reused.
// Objects are also made on worker threads (images decoded by the texture
// loader), so the id counter is atomic.
std::atomic<unsigned int> s_uObjectCount{0};
}  // namespace

CCZone::CCZone(CCObject* pObject) : m_pCopyObject(pObject) {}

CCObject* CCCopying::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  return nullptr;
}

CCObject::CCObject()
    : m_uID(++s_uObjectCount), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {}

CCObject::CCObject(const CCObject& other)
    : CCCopying(other),
      m_uID(++s_uObjectCount),
      m_nLuaID(0),
      m_uReference(1),
      m_uAutoReleaseCount(0) {}

CCObject& CCObject::operator=(const CCObject& other) {
  CC_UNUSED_PARAM(other);
  return *this;
}

CCObject::~CCObject() {
  // An object that dies while it still stands in a pool (released once too
  // often) must leave it, or the pool would release freed memory later.
  if (m_uAutoReleaseCount > 0) {
    CCPoolManager::sharedPoolManager()->removeObject(this);
  }
  // Only a script engine hands out script ids; let it drop its handle.
  if (m_nLuaID != 0) {
    CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (pEngine) {
      pEngine->removeScriptObjectByCCObject(this);
    }
  }
}

void CCObject::release() {
  if (m_uReference == 0) {
    // A double release. Keeping the count at 0 (instead of wrapping it) lets
    // every further misuse show up in the log as well.
    CCLog("engine2d: reference1 count should greater than 0");
    return;
  }
  --m_uReference;
  if (m_uReference == 0) {
    delete this;
  }
}

void CCObject::retain() {
  if (m_uReference == 0) {
    CCLog("engine2d: reference2 count should greater than 0");
  }
  ++m_uReference;
}

CCObject* CCObject::autorelease() {
  CCPoolManager::sharedPoolManager()->addObject(this);
  return this;
}

CCObject* CCObject::copy() { return copyWithZone(nullptr); }

bool CCObject::isEqual(const CCObject* pObject) { return this == pObject; }

void CCObject::acceptVisitor(CCDataVisitor& visitor) { visitor.visitObject(this); }

}  // namespace engine2d

#include "cocoa/CCObject.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCLiveObjects.h"
#include "cocoa/CCDataVisitor.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"

namespace engine2d {

namespace {
// Ids are handed out from 1 upwards and never reused.
// Objects are also made on worker threads (images decoded by the texture
// loader), so the id counter is atomic.
std::atomic<unsigned int> s_uObjectCount{0};
// Objects destroyed so far. The live count is the ids handed out (one per
// object made) less this: making an object costs nothing more than its id,
// destroying one a single atomic add. Both wrap alike, so the difference
// holds while fewer than 2^32 objects live. Relaxed: a reader wants the
// figure once the threads are quiet, nothing is ordered by it.
std::atomic<unsigned int> s_uDestroyedCount{0};

// The optional list of live objects (leak hunting only).
std::atomic<bool> s_tracking{false};
std::mutex& trackMutex() {
  static std::mutex* m = new std::mutex();  // outlives every static object
  return *m;
}
std::unordered_set<CCObject*>& tracked() {
  static auto* set = new std::unordered_set<CCObject*>();
  return *set;
}

inline void objectMade(CCObject* object) {
  if (s_tracking.load(std::memory_order_relaxed)) {
    std::lock_guard<std::mutex> lock(trackMutex());
    tracked().insert(object);
  }
}

inline void objectGone(CCObject* object) {
  s_uDestroyedCount.fetch_add(1, std::memory_order_relaxed);
  if (s_tracking.load(std::memory_order_relaxed)) {
    std::lock_guard<std::mutex> lock(trackMutex());
    tracked().erase(object);
  }
}
}  // namespace

std::size_t liveObjectCount() {
  const unsigned int destroyed = s_uDestroyedCount.load(std::memory_order_relaxed);
  return static_cast<std::size_t>(s_uObjectCount.load(std::memory_order_relaxed) - destroyed);
}

void setLiveObjectTracking(bool on) {
  std::lock_guard<std::mutex> lock(trackMutex());
  s_tracking.store(on, std::memory_order_relaxed);
  if (!on) tracked().clear();
}

bool isLiveObjectTracking() { return s_tracking.load(std::memory_order_relaxed); }

std::vector<CCObject*> trackedLiveObjects() {
  std::vector<CCObject*> out;
  {
    std::lock_guard<std::mutex> lock(trackMutex());
    out.assign(tracked().begin(), tracked().end());
  }
  std::sort(out.begin(), out.end(),
            [](const CCObject* a, const CCObject* b) { return a->m_uID < b->m_uID; });
  return out;
}

CCZone::CCZone(CCObject* pObject) : m_pCopyObject(pObject) {}

CCObject* CCCopying::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  return nullptr;
}

CCObject::CCObject()
    : m_uID(++s_uObjectCount), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0) {
  objectMade(this);
}

CCObject::CCObject(const CCObject& other)
    : CCCopying(other),
      m_uID(++s_uObjectCount),
      m_nLuaID(0),
      m_uReference(1),
      m_uAutoReleaseCount(0) {
  objectMade(this);
}

CCObject& CCObject::operator=(const CCObject& other) {
  CC_UNUSED_PARAM(other);
  return *this;
}

CCObject::~CCObject() {
  objectGone(this);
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

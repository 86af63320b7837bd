/*
 * Delivers named notifications to registered observers. Each observer holds a target, a
 * member-function selector, a copy of the name in its own buffer and an optional object filter;
 * the center keeps them in a retained array, at most one per target and name. Posting walks a
 * snapshot of that array and calls each matching observer that has not been marked removed.
 * Because of this, callbacks may add or remove observers, or purge the center, while a posting
 * runs.
 */
#include "support/CCNotificationCenter.h"

#include <cstring>

#include "cocoa/CCArray.h"

NS_CC_BEGIN

// ---------------------------------------------------------------------------
// Observer

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector,
                                               const char* name, CCObject* obj)
    : m_target(target),
      m_selector(selector),
      m_name(nullptr),
      m_object(obj),
      m_nHandler(0),
      m_bRemoved(false) {
  // A null name is stored as an empty string, so strcmp in the center always gets a valid pointer.
  const char* src = name ? name : "";
  const std::size_t len = std::strlen(src);
  m_name = new char[len + 1];
  std::memcpy(m_name, src, len + 1);
}

CCNotificationObserver::~CCNotificationObserver() { delete[] m_name; }

// The posted object takes precedence over the registered one; when the posted object is null, the
// selector gets m_object.
void CCNotificationObserver::performSelector(CCObject* obj) {
  if (!m_target) {
    return;
  }
  if (m_selector) {
    (m_target->*m_selector)(obj ? obj : m_object);
  }
}

CCObject* CCNotificationObserver::getTarget() { return m_target; }
SEL_CallFuncO CCNotificationObserver::getSelector() { return m_selector; }
const char* CCNotificationObserver::getName() { return m_name; }
CCObject* CCNotificationObserver::getObject() { return m_object; }
int CCNotificationObserver::getHandler() { return m_nHandler; }
void CCNotificationObserver::setHandler(int handler) { m_nHandler = handler; }

// ---------------------------------------------------------------------------
// Center

namespace {
CCNotificationCenter* s_sharedNotifCenter = nullptr;
}  // namespace

CCNotificationCenter::CCNotificationCenter() : m_observers(nullptr), m_scriptHandler(0) {
  // The array is created autoreleased, so this retain makes the center its owner until the
  // destructor releases it.
  m_observers = CCArray::createWithCapacity(3);
  m_observers->retain();
}

CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
  if (!s_sharedNotifCenter) {
    s_sharedNotifCenter = new CCNotificationCenter();
  }
  return s_sharedNotifCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
  CCNotificationCenter* center = s_sharedNotifCenter;
  // The pointer is cleared before the release, so a sharedNotificationCenter call made afterwards,
  // even from a callback, builds a new center instead of returning the one being released.
  s_sharedNotifCenter = nullptr;
  CC_SAFE_RELEASE(center);
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
  // A null name never matches, and names are compared by content, not by pointer.
  if (!name) {
    return false;
  }
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(m_observers, obj) {
    CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
    if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
      return true;
    }
  }
  return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* obj) {
  // A second add with the same target and name is ignored, even when its selector or object
  // differs.
  if (!name || observerExisted(target, name)) {
    return;
  }
  CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, obj);
  // The array's retain is then the only lasting reference to the observer.
  observer->autorelease();
  m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
  if (!name) {
    return;
  }
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(m_observers, obj) {
    CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
    if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
      // The observer is marked before removal because a posting in progress may still hold it in
      // its snapshot and checks this flag; only the first match is removed, and addObserver allows
      // no second one.
      observer->markRemoved();
      m_observers->removeObject(observer);
      return;
    }
  }
}

int CCNotificationCenter::removeAllObservers(CCObject* target) {
  // Collected first: removing while walking the array would skip elements.
  CCArray* toRemove = CCArray::create();
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(m_observers, obj) {
    CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
    if (observer->getTarget() == target) {
      observer->markRemoved();
      toRemove->addObject(observer);
    }
  }
  m_observers->removeObjectsInArray(toRemove);
  // The result is the number of observers removed, 0 when the target had none.
  return static_cast<int>(toRemove->count());
}

void CCNotificationCenter::postNotification(const char* name, CCObject* sender) {
  if (!name || m_observers->count() == 0) {
    return;
  }
  // Observers are taken as they stand now; the copy keeps each of them alive
  // for the whole posting even when a callback removes it.
  CCArray* snapshot = CCArray::createWithCapacity(m_observers->count());
  snapshot->addObjectsFromArray(m_observers);
  // A callback may purge the center; it stays alive until this posting ends.
  retain();
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(snapshot, obj) {
    CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
    if (std::strcmp(observer->getName(), name) != 0) {
      continue;
    }
    // An observer registered with an object hears only posts from that sender or posts with no
    // sender; an observer with no object hears every sender.
    if (sender && observer->getObject() && observer->getObject() != sender) {
      continue;
    }
    // Removed by an earlier callback of this posting: its target may already
    // be destroyed, so it is not called. (A flag, not a search of the
    // observers: the posting stays linear in their number.)
    if (observer->isRemoved()) {
      continue;
    }
    observer->performSelector(sender);
  }
  // This balances the retain above; when a callback has purged the center, this may be its last
  // reference, so no member is used after this call.
  release();
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

NS_CC_END

/*
 * Keeps observer records in a name-keyed multimap and lets observers add or remove records while a
 * posting runs. Removal during a posting only nulls the record and queues it; the outermost
 * posting's end erases and releases the queued ones. A serial number given at registration keeps
 * records added mid-posting from being called by that posting.
 */
#include "Ext/CCSafeNotificationCenter.h"

NS_CC_EXT_BEGIN

CCSafeNotificationCenter* CCSafeNotificationCenter::sharedNotificationCenter() {
  // Made once on first call and never deleted.
  static CCSafeNotificationCenter* s_center = new CCSafeNotificationCenter();
  return s_center;
}

// Retired (null) records are skipped, so a target retired during a posting may register again at
// once.
bool CCSafeNotificationCenter::observerExisted(CCObject* target, const char* name) {
  if (!name) {
    return false;
  }
  auto range = m_observers.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.record && it->second.record->getTarget() == target) {
      return true;
    }
  }
  return false;
}

void CCSafeNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector,
                                           const char* name, CCObject* sender) {
  // The duplicate test only checks the target, so a second selector for the same name is dropped.
  if (!name || observerExisted(target, name)) {
    return;
  }
  // A new record goes after every record of the same name (multimap insert
  // places equal keys at the upper bound).
  m_observers.emplace(
      name, Entry{new CCNotificationObserver(target, selector, name, sender), m_nextSerial++});
}

void CCSafeNotificationCenter::removeObserver(CCObject* target, const char* name) {
  if (!name) {
    return;
  }
  auto range = m_observers.equal_range(name);
  // Only the first matching live record goes; others of the same target under that name stay.
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second.record && it->second.record->getTarget() == target) {
      retire(it);
      return;
    }
  }
}

int CCSafeNotificationCenter::removeAllObservers(CCObject* target) {
  int removed = 0;
  for (auto it = m_observers.begin(); it != m_observers.end();) {
    // The next position is taken first because retire may erase the current one.
    auto next = std::next(it);
    if (it->second.record && it->second.record->getTarget() == target) {
      retire(it);
      ++removed;
    }
    it = next;
  }
  return removed;
}

void CCSafeNotificationCenter::postNotification(const char* name, CCObject* object) {
  if (!name) {
    return;
  }
  auto range = m_observers.equal_range(name);
  // The end is fixed for this posting. Records are never erased while a
  // posting runs, so both positions stay valid whatever the observers do.
  // Records registered from here on wait for the next posting.
  const unsigned long long registeredBefore = m_nextSerial;
  ++m_postingDepth;
  for (auto it = range.first; it != range.second; ++it) {
    CCNotificationObserver* record = it->second.record;
    // Records whose serial is not below the count at entry were added during this posting and wait
    // for the next one.
    if (!record || it->second.serial >= registeredBefore) {
      continue;
    }
    CCObject* filter = record->getObject();
    if (filter == object || filter == nullptr || object == nullptr) {
      record->performSelector(object);
    }
  }
  // Only the outermost posting sweeps, since nested postings still hold positions into the map.
  if (--m_postingDepth == 0) {
    sweep();
  }
}

void CCSafeNotificationCenter::retire(ObserverMap::iterator it) {
  CCNotificationObserver* record = it->second.record;
  if (m_postingDepth > 0) {
    it->second.record = nullptr;
    m_retired.emplace_back(it, record);
    return;
  }
  m_observers.erase(it);
  record->release();
}

void CCSafeNotificationCenter::sweep() {
  if (m_retired.empty()) {
    return;
  }
  std::vector<std::pair<ObserverMap::iterator, CCNotificationObserver*>> retired;
  // Swapping empties m_retired before any release runs.
  retired.swap(m_retired);
  for (auto& entry : retired) {
    m_observers.erase(entry.first);
    entry.second->release();
  }
}

NS_CC_EXT_END

#pragma once
// The game's own notification centre: observers keyed by notification name in
// an ordered multimap, so a posting looks up its name and touches only that
// name's observers. Delivery tolerates observers that add or remove records
// (their own or others') while they are being notified. Main thread only.
//
//   CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
//       this, callfuncO_selector(MyDialog::onClosed), "MPopupClosed", nullptr);

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine2d.h"

NS_CC_EXT_BEGIN

class CCSafeNotificationCenter {
 public:
  /// The centre, made empty on the first call; it lives until the process
  /// ends.
  static CCSafeNotificationCenter* sharedNotificationCenter();

  /// Whether a record of `name` has `target`.
  bool observerExisted(CCObject* target, const char* name);

  /// Registers `target`'s `selector` for `name`, for postings by `sender`
  /// only (null: any sender). Ignored when the target already observes the
  /// name, whatever its selector or sender, or when `name` is null.
  void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* sender);

  /// Removes the first record of `name` with `target`; nothing when there is
  /// none.
  void removeObserver(CCObject* target, const char* name);

  /// Removes every record of `target`, of any name; returns how many went.
  int removeAllObservers(CCObject* target);

  /// Delivers at once, on the calling thread, to every observer of `name`
  /// in registration order: observers without a sender filter, those whose
  /// filter is `object`, and all of them when `object` is null (a filtered
  /// observer then receives its own filter object). A record removed during
  /// the posting is not called any more; one added during the posting is
  /// first called by the next posting (so an observer that registers again
  /// while notified cannot make a posting run without end).
  void postNotification(const char* name, CCObject* object = nullptr);

 private:
  struct Entry {
    CCNotificationObserver* record;  // null once retired during a posting
    unsigned long long serial;       // order of registration
  };
  using ObserverMap = std::multimap<std::string, Entry, std::less<>>;

  CCSafeNotificationCenter() = default;
  ~CCSafeNotificationCenter() = default;
  CCSafeNotificationCenter(const CCSafeNotificationCenter&) = delete;
  CCSafeNotificationCenter& operator=(const CCSafeNotificationCenter&) = delete;

  // Takes one record out of service. Outside a posting it is erased and
  // released at once; during a posting its slot turns null (a null record is
  // skipped) and the erase and release wait until the outermost posting ends,
  // so no position a posting holds is ever invalidated.
  void retire(ObserverMap::iterator it);
  void sweep();

  ObserverMap m_observers;
  int m_postingDepth = 0;
  unsigned long long m_nextSerial = 0;
  std::vector<std::pair<ObserverMap::iterator, CCNotificationObserver*>> m_retired;
};

NS_CC_EXT_END

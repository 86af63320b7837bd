/*
 * Runs per-frame updates and timed callbacks for any CCObject target. Per-frame updates live in
 * three linked lists split by the sign of their priority, and a table keyed by target address
 * indexes every list entry. Timers are grouped per target in a second table, each entry holding an
 * array of CCTimer. update walks the lists in negative, zero, positive order, then every target's
 * timers, and only then frees update entries unscheduled in the meantime. Callbacks may unschedule
 * anything, themselves included: m_bUpdateHashLocked, m_pCurrentTarget and the salvaged flags
 * defer freeing memory that is still being walked.
 */
#include "CCScheduler.h"

#include <cstdlib>

#include <uthash.h>
#include <utlist.h>

#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

// One per target with a per-frame update, in one of the three priority lists
// (utlist doubly linked: the head's prev points to the tail).
struct _listEntry {
  _listEntry* prev;
  _listEntry* next;
  CCObject* target;
  int priority;
  bool paused;
  bool markedForDeletion;
};

// Update table entry, keyed by the target's address.
struct _hashUpdateEntry {
  // The head of the list that holds the entry, so removal can unlink it without knowing its
  // priority.
  _listEntry** list;
  _listEntry* entry;
  CCObject* target;  // retained
  UT_hash_handle hh;
};

// Timer table entry, keyed by the target's address.
struct _hashSelectorEntry {
  ccArray* timers;
  CCObject* target;  // retained
  // Kept in the entry so that removeTimerAt can shift it when a timer at or before it is removed.
  unsigned int timerIndex;
  CCTimer* currentTimer;
  // Set when the running timer took an extra reference because it was removed mid-call. update
  // drops that reference afterwards.
  bool currentTimerSalvaged;
  bool paused;
  UT_hash_handle hh;
};

// ---------------------------------------------------------------------------
// CCTimer

CCTimer::CCTimer()
    : m_pTarget(nullptr),
      m_fElapsed(-1),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0.0f),
      m_fInterval(0.0f),
      m_pfnSelector(nullptr),
      m_pScheduler(nullptr) {}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector) {
  // Fires every frame: interval 0, repeating forever, no delay.
  return initWithTarget(target, selector, 0, kCCRepeatForever, 0.0f);
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds,
                             unsigned int repeat, float delay) {
  m_pTarget = target;
  m_pfnSelector = selector;
  m_fElapsed = -1;
  m_fInterval = seconds;
  m_fDelay = delay;
  m_bUseDelay = delay > 0.0f;
  m_uRepeat = repeat;
  m_bRunForever = repeat == kCCRepeatForever;
  m_uTimesExecuted = 0;
  return true;
}

void CCTimer::update(float dt) {
  // -1 marks a timer that has not seen a frame yet, so time from the frame it was scheduled in is
  // not counted.
  if (m_fElapsed == -1) {
    // First call after creation: start counting from this frame on.
    m_fElapsed = 0;
    m_uTimesExecuted = 0;
    return;
  }

  m_fElapsed += dt;
  if (m_bRunForever && !m_bUseDelay) {
    // Example: with interval 0.5 and 0.016 s frames, it fires at 0.512 s and then restarts from 0.
    // Unlike after a delay, the overshoot is dropped.
    if (m_fElapsed >= m_fInterval) {
      if (m_pTarget && m_pfnSelector) {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
      }
      m_fElapsed = 0;
    }
    return;
  }

  if (m_bUseDelay) {
    if (m_fElapsed >= m_fDelay) {
      if (m_pTarget && m_pfnSelector) {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
      }
      // Example: with delay 0.5 and elapsed 0.55, 0.05 counts toward the first interval.
      m_fElapsed = m_fElapsed - m_fDelay;  // the overshoot carries over
      m_uTimesExecuted += 1;
      m_bUseDelay = false;
    }
  } else if (m_fElapsed >= m_fInterval) {
    if (m_pTarget && m_pfnSelector) {
      (m_pTarget->*m_pfnSelector)(m_fElapsed);
    }
    m_fElapsed = 0;
    m_uTimesExecuted += 1;
  }

  // Example: repeat 2 runs the callback three times. The third run makes the count 3 > 2 and
  // removes the timer; a delayed first call counts as one of the runs.
  if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler) {
    // Removes this very timer; one the callback has already replaced with a
    // new timer for the same selector is left alone.
    m_pScheduler->unscheduleTimer(this);
  }
}

// ---------------------------------------------------------------------------
// CCScheduler

CCScheduler::CCScheduler()
    : m_fTimeScale(1.0f),
      m_pUpdatesNegList(nullptr),
      m_pUpdates0List(nullptr),
      m_pUpdatesPosList(nullptr),
      m_pHashForUpdates(nullptr),
      m_pHashForTimers(nullptr),
      m_pCurrentTarget(nullptr),
      m_bCurrentTargetSalvaged(false),
      m_bUpdateHashLocked(false) {}

CCScheduler::~CCScheduler() {
  // Cleared so that unscheduleAll frees update entries at once instead of only marking them.
  m_bUpdateHashLocked = false;
  unscheduleAll();
}

// The caller must not touch element after this.
void CCScheduler::removeHashElement(_hashSelectorEntry* element) {
  CCObject* target = element->target;
  ccArrayFree(element->timers);
  HASH_DEL(m_pHashForTimers, element);
  free(element);
  // Last: the release may destroy the target.
  target->release();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   bool paused) {
  scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
  CCAssert(selector, "Argument selector must be non-null");
  CCAssert(target, "Argument target must be non-null");
  if (!selector || !target) {
    return;
  }

  _hashSelectorEntry* element = nullptr;
  // The first timer for a target creates its entry and takes a reference. `paused` applies only
  // then; later calls keep the entry's state.
  HASH_FIND_PTR(m_pHashForTimers, &target, element);
  if (!element) {
    element = static_cast<_hashSelectorEntry*>(calloc(1, sizeof(*element)));
    element->target = target;
    target->retain();
    HASH_ADD_PTR(m_pHashForTimers, target, element);
    element->paused = paused;
  }

  if (element->timers == nullptr) {
    // calloc left the array null, so it is made on first use.
    element->timers = ccArrayNew(10);
  } else {
    for (unsigned int i = 0; i < element->timers->count; ++i) {
      CCTimer* timer = static_cast<CCTimer*>(element->timers->items[i]);
      // A selector already scheduled only gets a new interval; its repeat count, delay and elapsed
      // time stay.
      if (timer->m_pfnSelector == selector) {
        timer->setInterval(interval);
        return;
      }
    }
    ccArrayEnsureExtraCapacity(element->timers, 1);
  }

  CCTimer* timer = new CCTimer();
  timer->initWithTarget(target, selector, interval, repeat, delay);
  // This back-pointer lets the timer unschedule itself after its last repeat. It is cleared
  // whenever the scheduler drops the timer.
  timer->m_pScheduler = this;
  ccArrayAppendObject(element->timers, timer);
  timer->release();
}

void CCScheduler::removeTimerAt(_hashSelectorEntry* element, unsigned int index) {
  CCTimer* timer = static_cast<CCTimer*>(element->timers->items[index]);
  if (timer == element->currentTimer && !element->currentTimerSalvaged) {
    // The timer is inside its own update: keep it alive until that returns.
    element->currentTimer->retain();
    element->currentTimerSalvaged = true;
  }
  // Cleared so that a removed timer still inside its update cannot unschedule itself again.
  timer->m_pScheduler = nullptr;

  ccArrayRemoveObjectAtIndex(element->timers, index, true);

  // The timer after the removed one moved into its slot; don't skip it. (At
  // index 0 this wraps around and the loop's increment brings it back to 0.)
  if (element->timerIndex >= index) {
    element->timerIndex--;
  }

  // An emptied entry is freed at once, unless update is walking it, in which case update frees it
  // after its timer loop.
  if (element->timers->count == 0) {
    if (m_pCurrentTarget == element) {
      m_bCurrentTargetSalvaged = true;
    } else {
      removeHashElement(element);
    }
  }
}

template <class Match>
void CCScheduler::removeFirstTimerOf(CCObject* target, Match matches) {
  if (!target) {
    return;
  }
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForTimers, &target, element);
  if (!element || !element->timers) {
    return;
  }
  // Only the first match goes, and the loop stops because removal shifts the array.
  for (unsigned int i = 0; i < element->timers->count; ++i) {
    if (matches(static_cast<CCTimer*>(element->timers->items[i]))) {
      removeTimerAt(element, i);
      return;
    }
  }
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
  if (selector == nullptr) {
    return;
  }
  removeFirstTimerOf(target,
                     [selector](const CCTimer* timer) { return timer->m_pfnSelector == selector; });
}

void CCScheduler::unscheduleTimer(CCTimer* timer) {
  removeFirstTimerOf(timer->m_pTarget, [timer](const CCTimer* other) { return other == timer; });
}

void CCScheduler::addUpdateHashEntry(_listEntry** list, _listEntry* entry, CCObject* target) {
  _hashUpdateEntry* hashElement =
      static_cast<_hashUpdateEntry*>(calloc(1, sizeof(_hashUpdateEntry)));
  hashElement->target = target;
  target->retain();
  hashElement->list = list;
  hashElement->entry = entry;
  HASH_ADD_PTR(m_pHashForUpdates, target, hashElement);
}

void CCScheduler::priorityIn(_listEntry** list, CCObject* target, int priority, bool paused) {
  _listEntry* listElement = static_cast<_listEntry*>(calloc(1, sizeof(_listEntry)));
  listElement->target = target;
  listElement->priority = priority;
  listElement->paused = paused;
  listElement->markedForDeletion = false;

  // Example: in a list with priorities −5, −2, a new −3 goes before −2, while a new −2 goes after
  // the existing one. Equal priorities therefore run in scheduling order.
  _listEntry* before = nullptr;
  for (_listEntry* e = *list; e; e = e->next) {
    if (priority < e->priority) {
      before = e;
      break;
    }
  }
  if (before) {
    DL_PREPEND_ELEM(*list, before, listElement);
  } else {
    DL_APPEND(*list, listElement);
  }
  addUpdateHashEntry(list, listElement, target);
}

void CCScheduler::appendIn(_listEntry** list, CCObject* target, bool paused) {
  _listEntry* listElement = static_cast<_listEntry*>(calloc(1, sizeof(_listEntry)));
  listElement->target = target;
  listElement->paused = paused;
  listElement->markedForDeletion = false;
  DL_APPEND(*list, listElement);
  addUpdateHashEntry(list, listElement, target);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
  if (!target) {
    return;
  }
  _hashUpdateEntry* hashElement = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, hashElement);
  // A second call never changes an existing entry's priority or paused state.
  if (hashElement) {
    // Already scheduled (perhaps marked for removal this frame): keep it.
    hashElement->entry->markedForDeletion = false;
    return;
  }

  if (priority == 0) {
    appendIn(&m_pUpdates0List, target, paused);
  } else if (priority < 0) {
    priorityIn(&m_pUpdatesNegList, target, priority, paused);
  } else {
    priorityIn(&m_pUpdatesPosList, target, priority, paused);
  }
}

void CCScheduler::removeUpdateFromHash(_listEntry* entry) {
  _hashUpdateEntry* element = nullptr;
  // Copied into a variable because HASH_FIND_PTR takes the address of a pointer.
  CCObject* key = entry->target;
  HASH_FIND_PTR(m_pHashForUpdates, &key, element);
  if (!element) {
    return;
  }
  DL_DELETE(*element->list, element->entry);
  free(element->entry);

  CCObject* target = element->target;
  HASH_DEL(m_pHashForUpdates, element);
  free(element);
  // Last: the release may destroy the target.
  target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
  if (target == nullptr) {
    return;
  }
  _hashUpdateEntry* element = nullptr;
  CCObject* key = const_cast<CCObject*>(target);
  HASH_FIND_PTR(m_pHashForUpdates, &key, element);
  if (!element) {
    return;
  }
  // While update walks the lists, entries are only marked, and update frees them at the end of the
  // frame.
  if (m_bUpdateHashLocked) {
    element->entry->markedForDeletion = true;
  } else {
    removeUpdateFromHash(element->entry);
  }
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
  // Every timer; the successor is taken before each removal.
  _hashSelectorEntry* element = m_pHashForTimers;
  while (element) {
    _hashSelectorEntry* next = static_cast<_hashSelectorEntry*>(element->hh.next);
    unscheduleAllForTarget(element->target);
    element = next;
  }

  _listEntry* entry;
  _listEntry* next;
  // Example: with minPriority −10, negative entries from −10 up go, along with every zero and
  // positive entry. With minPriority 5, only positive entries of 5 and above go.
  if (minPriority < 0) {
    for (entry = m_pUpdatesNegList; entry; entry = next) {
      next = entry->next;
      if (entry->priority >= minPriority) {
        unscheduleUpdateForTarget(entry->target);
      }
    }
  }
  if (minPriority <= 0) {
    for (entry = m_pUpdates0List; entry; entry = next) {
      next = entry->next;
      unscheduleUpdateForTarget(entry->target);
    }
  }
  for (entry = m_pUpdatesPosList; entry; entry = next) {
    next = entry->next;
    if (entry->priority >= minPriority) {
      unscheduleUpdateForTarget(entry->target);
    }
  }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
  if (target == nullptr) {
    return;
  }
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForTimers, &target, element);
  if (element) {
    if (element->timers) {
      // The running timer is retained, so clearing the array does not free it mid-call.
      if (ccArrayContainsObject(element->timers, element->currentTimer) &&
          !element->currentTimerSalvaged) {
        element->currentTimer->retain();
        element->currentTimerSalvaged = true;
      }
      for (unsigned int i = 0; i < element->timers->count; ++i) {
        static_cast<CCTimer*>(element->timers->items[i])->m_pScheduler = nullptr;
      }
      ccArrayRemoveAllObjects(element->timers);
    }
    if (m_pCurrentTarget == element) {
      m_bCurrentTargetSalvaged = true;
    } else {
      removeHashElement(element);
    }
  }

  // Only the address is used from here on: an update entry, if any, still
  // holds its own reference to the target.
  unscheduleUpdateForTarget(target);
}

void CCScheduler::setTargetPaused(CCObject* target, bool paused) {
  if (!target) {
    return;
  }
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForTimers, &target, element);
  if (element) {
    // Timers and per-frame updates are paused separately; a target with only one kind has just
    // that one changed.
    element->paused = paused;
  }
  _hashUpdateEntry* elementUpdate = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, elementUpdate);
  if (elementUpdate) {
    elementUpdate->entry->paused = paused;
  }
}

void CCScheduler::pauseTarget(CCObject* target) { setTargetPaused(target, true); }

bool CCScheduler::isTargetPaused(CCObject* target) {
  _hashSelectorEntry* element = nullptr;
  HASH_FIND_PTR(m_pHashForTimers, &target, element);
  // When a target has both kinds, the timer entry's state wins.
  if (element) {
    return element->paused;
  }
  _hashUpdateEntry* elementUpdate = nullptr;
  HASH_FIND_PTR(m_pHashForUpdates, &target, elementUpdate);
  return elementUpdate != nullptr && elementUpdate->entry->paused;
}

void CCScheduler::resumeTarget(CCObject* target) { setTargetPaused(target, false); }

void CCScheduler::update(float dt) {
  m_bUpdateHashLocked = true;
  // Example: a time scale of 0.5 turns a 0.016 s frame into 0.008 s for every update and timer.
  if (m_fTimeScale != 1.0f) {
    dt *= m_fTimeScale;
  }

  // Per-frame updates: negative, zero, positive priorities.
  _listEntry** heads[3] = {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList};
  for (int l = 0; l < 3; ++l) {
    _listEntry* next = nullptr;
    for (_listEntry* entry = *heads[l]; entry; entry = next) {
      next = entry->next;
      // Marked entries are skipped, so an update unscheduled earlier in this frame does not run.
      if (!entry->paused && !entry->markedForDeletion) {
        entry->target->update(dt);
      }
    }
  }

  // Timers, in table order.
  for (_hashSelectorEntry* elt = m_pHashForTimers; elt;) {
    // Removal code sees this and defers freeing the entry being walked.
    m_pCurrentTarget = elt;
    m_bCurrentTargetSalvaged = false;

    if (!elt->paused) {
      for (elt->timerIndex = 0; elt->timers && elt->timerIndex < elt->timers->count;
           ++elt->timerIndex) {
        elt->currentTimer = static_cast<CCTimer*>(elt->timers->items[elt->timerIndex]);
        elt->currentTimerSalvaged = false;

        elt->currentTimer->update(dt);

        if (elt->currentTimerSalvaged) {
          // Unscheduled during its own update: it was kept alive until now.
          elt->currentTimer->release();
        }
        elt->currentTimer = nullptr;
      }
    }

    // The successor is read before elt may be freed.
    _hashSelectorEntry* next = static_cast<_hashSelectorEntry*>(elt->hh.next);
    // Only entries emptied while being walked are freed here; the rest were freed at once.
    if (m_bCurrentTargetSalvaged && elt->timers->count == 0) {
      removeHashElement(elt);
    }
    elt = next;
  }

  // Updates unscheduled during this frame go now.
  for (int l = 0; l < 3; ++l) {
    _listEntry* next = nullptr;
    for (_listEntry* entry = *heads[l]; entry; entry = next) {
      next = entry->next;
      if (entry->markedForDeletion) {
        removeUpdateFromHash(entry);
      }
    }
  }

  // Unlocked, so unscheduling between frames frees entries immediately.
  m_bUpdateHashLocked = false;
  m_pCurrentTarget = nullptr;
}

NS_CC_END

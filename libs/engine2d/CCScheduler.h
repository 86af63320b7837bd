#pragma once
// The engine's clock-driven dispatcher: per-frame updates ordered by priority
// and timers that call a member function of a target at an interval.

#include <climits>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Repeat count of a timer that never stops on its own (one less than the
/// largest unsigned 32-bit value).
#ifndef kCCRepeatForever
#define kCCRepeatForever (UINT_MAX - 1)
#endif

/// Priority of the engine's own per-frame work (the action manager), which
/// runs before every other update.
#ifndef kCCPrioritySystem
#define kCCPrioritySystem INT_MIN
#endif
/// The lowest priority a game object should use.
#ifndef kCCPriorityNonSystemMin
#define kCCPriorityNonSystemMin (kCCPrioritySystem + 1)
#endif

class CCScheduler;

/// One scheduled member function of a target. Timers are made and owned by
/// the scheduler; the target is not retained by the timer.
class CCTimer : public CCObject {
 public:
  CCTimer();

  /// Sets up a timer that fires every `seconds` (0: every frame), `repeat` + 1
  /// times in all (kCCRepeatForever: forever), the first time after `delay`
  /// seconds when delay > 0.
  bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                      float delay);
  /// Every frame, forever.
  bool initWithTarget(CCObject* target, SEL_SCHEDULE selector);

  float getInterval() const { return m_fInterval; }
  void setInterval(float interval) { m_fInterval = interval; }
  SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
  CCObject* getTarget() const { return m_pTarget; }

  /// Advances the timer by dt and fires it when due.
  virtual void update(float dt) override;

 private:
  friend class CCScheduler;

  CCObject* m_pTarget;
  float m_fElapsed;
  bool m_bRunForever;
  bool m_bUseDelay;
  unsigned int m_uTimesExecuted;
  unsigned int m_uRepeat;
  float m_fDelay;
  float m_fInterval;
  SEL_SCHEDULE m_pfnSelector;
  // The scheduler whose table holds this timer (not retained); a finished
  // timer removes itself from there.
  CCScheduler* m_pScheduler;
};

struct _listEntry;
struct _hashUpdateEntry;
struct _hashSelectorEntry;

/// Calls, once per frame, the per-frame updates of its targets (by priority:
/// negative, zero, positive) and then their timers. Any operation may be
/// called from inside the callbacks it makes. Main thread only.
class CCScheduler : public CCObject {
 public:
  CCScheduler();
  virtual ~CCScheduler();

  float getTimeScale() const { return m_fTimeScale; }
  void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

  /// Runs one frame of updates and timers.
  virtual void update(float dt) override;

  /// Schedules `selector` on `target`. When the target already has a timer for
  /// this selector, only that timer's interval changes.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                        unsigned int repeat, float delay, bool paused);
  /// Forever, without delay.
  void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
  /// Calls the target's update(dt) every frame. A target that already has an
  /// update keeps its priority and paused state.
  void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);

  void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
  void unscheduleUpdateForTarget(const CCObject* target);
  /// Every timer and the update of the target.
  void unscheduleAllForTarget(CCObject* target);
  /// Every timer and every update, the engine's own included.
  void unscheduleAll();
  /// Every timer, and the updates whose priority is at least minPriority.
  void unscheduleAllWithMinPriority(int minPriority);

  /// Pausing stops both the timers and the update of the target; resuming
  /// continues the timers from where they were.
  void pauseTarget(CCObject* target);
  void resumeTarget(CCObject* target);
  /// Whether the target has timers or an update here and they are paused
  /// (false for a target with neither).
  bool isTargetPaused(CCObject* target);

 private:
  friend class CCTimer;

  void removeHashElement(_hashSelectorEntry* element);
  void removeUpdateFromHash(_listEntry* entry);
  void priorityIn(_listEntry** list, CCObject* target, int priority, bool paused);
  void appendIn(_listEntry** list, CCObject* target, bool paused);
  void addUpdateHashEntry(_listEntry** list, _listEntry* entry, CCObject* target);
  // Removes the timer at `index` of `element`, keeping a running timer alive
  // until its own update returns.
  void removeTimerAt(_hashSelectorEntry* element, unsigned int index);
  // Called by a timer that has fired its last time: removes that very timer.
  void unscheduleTimer(CCTimer* timer);
  // Removes the first timer of `target` for which `matches(timer)` holds.
  template <class Match>
  void removeFirstTimerOf(CCObject* target, Match matches);
  // Pauses or resumes both the timers and the update of `target`.
  void setTargetPaused(CCObject* target, bool paused);

  float m_fTimeScale;
  _listEntry* m_pUpdatesNegList;
  _listEntry* m_pUpdates0List;
  _listEntry* m_pUpdatesPosList;
  _hashUpdateEntry* m_pHashForUpdates;
  _hashSelectorEntry* m_pHashForTimers;
  _hashSelectorEntry* m_pCurrentTarget;
  bool m_bCurrentTargetSalvaged;
  bool m_bUpdateHashLocked;
};

NS_CC_END

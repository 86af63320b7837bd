#pragma once
// A process-wide, synchronous publish-subscribe registry: observers subscribe
// a member function of a target to a notification name (optionally only for
// one sender) and postNotification calls the matching ones at once, in
// subscription order. Main thread only.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;

/// One subscription. Neither the target nor the sender object is retained.
class CCNotificationObserver : public CCObject {
 public:
  /// Copies `name`; `obj` restricts the subscription to that sender (null:
  /// any sender).
  CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
  ~CCNotificationObserver() override;

  /// Calls the selector on the target with `obj`, or with the observer's own
  /// sender object when `obj` is null. Nothing without a target.
  void performSelector(CCObject* obj);

  virtual CCObject* getTarget();
  virtual SEL_CallFuncO getSelector();
  virtual const char* getName();
  virtual CCObject* getObject();
  virtual int getHandler();
  virtual void setHandler(int handler);

  /// Set when the center removes the observer: a posting in progress, which
  /// still holds it, skips it from then on (its target may be gone).
  bool isRemoved() const { return m_bRemoved; }
  void markRemoved() { m_bRemoved = true; }

 private:
  CCObject* m_target;
  SEL_CallFuncO m_selector;
  char* m_name;
  CCObject* m_object;
  int m_nHandler;
  bool m_bRemoved;
};

class CCNotificationCenter : public CCObject {
 public:
  CCNotificationCenter();
  ~CCNotificationCenter() override;

  /// The single center, made on first call.
  static CCNotificationCenter* sharedNotificationCenter();
  /// Releases the center; the next sharedNotificationCenter() makes a new,
  /// empty one.
  static void purgeNotificationCenter();

  /// Subscribes `target`'s `selector` to `name`, for postings by `obj` only
  /// (or by any sender when `obj` is null). Nothing when the target already
  /// observes that name, whatever its selector and sender, or when `name`
  /// is null.
  void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
  /// Removes the target's subscription to `name`, if any.
  void removeObserver(CCObject* target, const char* name);
  /// Removes every subscription of `target`; returns how many went.
  int removeAllObservers(CCObject* target);

  /// Calls every observer of `name` whose sender is `obj`, or whose sender is
  /// null, or every observer of the name when `obj` is null. The observers
  /// are taken as they stand when the posting starts: one added meanwhile is
  /// not called by this posting, and one removed meanwhile is not called
  /// any more (its target may be gone).
  void postNotification(const char* name, CCObject* obj);
  void postNotification(const char* name);

  /// Whether `target` observes `name`.
  bool observerExisted(CCObject* target, const char* name);

  /// Script handler id; never set by the engine.
  int getScriptHandler() const { return m_scriptHandler; }

 private:
  CCArray* m_observers;
  int m_scriptHandler;
};

NS_CC_END

#pragma once
// The reference-counted root of every shared engine object, the copy protocol
// and the member-function selector types used by timers, callbacks and menus.

#include "platform/CCPlatformMacros.h"

namespace engine2d {

class CCObject;
class CCNode;
class CCEvent;
class CCDataVisitor;

/// Where a copy is to be made. The pointer is not retained.
class CCZone {
 public:
  explicit CCZone(CCObject* pObject = nullptr);
  CCObject* m_pCopyObject;
};

/// The copy protocol: classes that can be copied override copyWithZone.
class CCCopying {
 public:
  /// Base: no copy support, returns null.
  virtual CCObject* copyWithZone(CCZone* pZone);
  virtual ~CCCopying() = default;
};

class CCObject : public CCCopying {
 public:
  /// Process-wide unique id, never reused; the first object gets 1.
  unsigned int m_uID;
  /// Script handle; always 0 (no script engine is attached).
  int m_nLuaID;

 protected:
  /// Number of owners; 1 after construction (the creator).
  unsigned int m_uReference;
  /// How many times the object currently stands in an autorelease pool.
  unsigned int m_uAutoReleaseCount;

 public:
  CCObject();
  /// A copied object is a new object: it gets its own id and one reference.
  CCObject(const CCObject& other);
  /// Assignment never touches the id or the counts.
  CCObject& operator=(const CCObject& other);
  ~CCObject() override;

  /// Drops one reference; the object is destroyed when none is left. A call
  /// at count 0 is a double release: it is logged and changes nothing.
  void release();
  /// Adds one reference. A call at count 0 is logged (use after free).
  void retain();
  /// Hands the caller's reference to the current autorelease pool.
  CCObject* autorelease();
  /// copyWithZone(null): a new object owned by the caller, or null.
  CCObject* copy();
  unsigned int retainCount() const { return m_uReference; }

  /// Identity by default.
  virtual bool isEqual(const CCObject* pObject);
  virtual void acceptVisitor(CCDataVisitor& visitor);
  /// Per-frame hook called by the scheduler; does nothing here.
  virtual void update(float dt) { CC_UNUSED_PARAM(dt); }

  friend class CCAutoreleasePool;
};

// Member-function selectors. Targets are CCObject subclasses; the macros below
// convert a derived member function to the base selector type.
typedef void (CCObject::*SEL_SCHEDULE)(float);
typedef void (CCObject::*SEL_CallFunc)();
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
typedef void (CCObject::*SEL_MenuHandler)(CCObject*);
typedef void (CCObject::*SEL_EventHandler)(CCEvent*);
typedef int (CCObject::*SEL_Compare)(CCObject*);

#define schedule_selector(_SELECTOR) static_cast<::engine2d::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncN>(&_SELECTOR)
#define callfuncND_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncND>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<::engine2d::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<::engine2d::SEL_MenuHandler>(&_SELECTOR)
#define event_selector(_SELECTOR) static_cast<::engine2d::SEL_EventHandler>(&_SELECTOR)
#define compare_selector(_SELECTOR) static_cast<::engine2d::SEL_Compare>(&_SELECTOR)

}  // namespace engine2d

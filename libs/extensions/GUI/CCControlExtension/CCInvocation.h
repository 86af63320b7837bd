#pragma once
// One target-action registration of a control: a member function of the
// target that receives the sender and the control event.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/// A control's action: called with (sender, control event).
typedef void (::engine2d::CCObject::*SEL_CCControlHandler)(::engine2d::CCObject*, unsigned int);
#define cccontrol_selector(_SELECTOR) \
  static_cast<::engine2d::extension::SEL_CCControlHandler>(&_SELECTOR)

class CCInvocation : public ::engine2d::CCObject {
 public:
  /// The target is not retained.
  CCInvocation(::engine2d::CCObject* target, SEL_CCControlHandler action,
               unsigned int controlEvent);
  /// Autoreleased.
  static CCInvocation* create(::engine2d::CCObject* target, SEL_CCControlHandler action,
                              unsigned int controlEvent);

  /// Calls the action on the target with (sender, control event); nothing
  /// when either is missing.
  void invoke(::engine2d::CCObject* sender);

  SEL_CCControlHandler getAction() const { return m_action; }
  ::engine2d::CCObject* getTarget() const { return m_target; }
  unsigned int getControlEvent() const { return m_controlEvent; }

 private:
  SEL_CCControlHandler m_action;
  ::engine2d::CCObject* m_target;
  unsigned int m_controlEvent;
};

NS_CC_EXT_END

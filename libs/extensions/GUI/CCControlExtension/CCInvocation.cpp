/*
 * Keeps a target, a member-function action and a control event. invoke calls that action on the
 * target with the sender and the stored event.
 */
#include "GUI/CCControlExtension/CCInvocation.h"

NS_CC_EXT_BEGIN

CCInvocation::CCInvocation(::engine2d::CCObject* target, SEL_CCControlHandler action,
                           unsigned int controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent) {}

CCInvocation* CCInvocation::create(::engine2d::CCObject* target, SEL_CCControlHandler action,
                                   unsigned int controlEvent) {
  CCInvocation* invocation = new CCInvocation(target, action, controlEvent);
  // The autorelease pool owns the returned object, so a caller that keeps it must retain it.
  invocation->autorelease();
  return invocation;
}

void CCInvocation::invoke(::engine2d::CCObject* sender) {
  if (m_target != nullptr && m_action != nullptr) {
    (m_target->*m_action)(sender, m_controlEvent);
  }
}

NS_CC_EXT_END

/*
 * Two interval actions that move a CCProgressTimer's percentage in a straight line over their
 * duration. CCProgressTo fixes only the end at creation and reads its start from the timer when it
 * starts. CCProgressFromTo fixes both ends at creation and reverses by swapping them. Each has an
 * autoreleased factory, copies by re-initialising the copy with the same duration and percentages,
 * and in update writes from + (to − from) × time to a progress-timer target, leaving any other
 * target untouched.
 */
#include "actions/CCActionProgressTimer.h"

#include "actions/CCActionCopyHelper.h"
#include "misc_nodes/CCProgressTimer.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

CCProgressTo::CCProgressTo() : m_fTo(0), m_fFrom(0) {}

CCProgressTo* CCProgressTo::create(float duration, float fPercent) {
  CCProgressTo* action = new CCProgressTo();
  action->initWithDuration(duration, fPercent);
  action->autorelease();
  return action;
}

// Only the end percentage is kept here; the start is taken from the timer in startWithTarget, so
// one action run on timers at different percentages starts each from its own value.
bool CCProgressTo::initWithDuration(float duration, float fPercent) {
  if (!CCActionInterval::initWithDuration(duration)) {
    return false;
  }
  m_fTo = fPercent;
  return true;
}

CCObject* CCProgressTo::copyWithZone(CCZone* pZone) {
  // The interval base copies its own state into copy.zone first; then the copy is re-initialised
  // with this action's duration and end percentage.
  ActionCopy<CCProgressTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fTo);
  return copy.object;
}

void CCProgressTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // A target that is not a progress timer starts from 0, and update then leaves it alone.
  CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(pTarget);
  m_fFrom = timer != nullptr ? timer->getPercentage() : 0;
  // A full timer starts again from empty.
  if (m_fFrom == 100) {
    m_fFrom = 0;
  }
}

void CCProgressTo::update(float time) {
  // With from 30, to 80 and time 0.5 the timer gets 30 + 50 × 0.5 = 55; at time 1 it ends exactly
  // on 80.
  if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget)) {
    timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
  }
}

CCProgressFromTo::CCProgressFromTo() : m_fTo(0), m_fFrom(0) {}

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage,
                                           float fToPercentage) {
  CCProgressFromTo* action = new CCProgressFromTo();
  action->initWithDuration(duration, fFromPercentage, fToPercentage);
  action->autorelease();
  return action;
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage,
                                        float fToPercentage) {
  if (!CCActionInterval::initWithDuration(duration)) {
    return false;
  }
  m_fTo = fToPercentage;
  m_fFrom = fFromPercentage;
  return true;
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCProgressFromTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fFrom, m_fTo);
  return copy.object;
}

CCActionInterval* CCProgressFromTo::reverse() {
  // A new autoreleased action with the ends swapped, so 0 to 100 over 2 s reverses to 100 to 0
  // over 2 s.
  return CCProgressFromTo::create(m_fDuration, m_fTo, m_fFrom);
}

void CCProgressFromTo::startWithTarget(CCNode* pTarget) {
  // Unlike CCProgressTo, the start given at creation is kept whatever the timer shows.
  CCActionInterval::startWithTarget(pTarget);
}

void CCProgressFromTo::update(float time) {
  if (CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget)) {
    timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
  }
}

NS_CC_END

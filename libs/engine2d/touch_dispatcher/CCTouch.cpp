/*
 * Keeps a finger's current, previous and first points as the view reports them, and converts them
 * to GL coordinates through the shared director on each query.
 */
#include "touch_dispatcher/CCTouch.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCTouch::CCTouch() : m_nId(0), m_startPointCaptured(false) {}

void CCTouch::setTouchInfo(int id, float x, float y) {
  m_nId = id;
  m_prevPoint = m_point;
  m_point.x = x;
  m_point.y = y;
  // Only the first report after construction fixes the start point; later reports never move it.
  if (!m_startPointCaptured) {
    m_startPoint = m_point;
    m_startPointCaptured = true;
  }
}

CCPoint CCTouch::getLocation() const { return CCDirector::sharedDirector()->convertToGL(m_point); }

CCPoint CCTouch::getStartLocation() const {
  return CCDirector::sharedDirector()->convertToGL(m_startPoint);
}

CCPoint CCTouch::getDelta() const {
  CCDirector* pDirector = CCDirector::sharedDirector();
  return pDirector->convertToGL(m_point) - pDirector->convertToGL(m_prevPoint);
}

NS_CC_END

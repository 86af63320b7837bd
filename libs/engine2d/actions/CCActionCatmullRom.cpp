/*
 * Keeps control points as heap-allocated CCPoint copies inside a heap vector that the array owns.
 * Adding a point copies it in, and copying the array makes new points. Replacing the vector or
 * destroying the array deletes every held point before the vector itself.
 */
#include "actions/CCActionCatmullRom.h"

NS_CC_BEGIN

CCPointArray::CCPointArray() : m_pControlPoints(new std::vector<CCPoint*>()) {}

CCPointArray::~CCPointArray() {
  deletePoints();
  delete m_pControlPoints;
}

void CCPointArray::deletePoints() {
  for (CCPoint* p : *m_pControlPoints) {
    delete p;
  }
  m_pControlPoints->clear();
}

CCPointArray* CCPointArray::create(unsigned int capacity) {
  CCPointArray* array = new CCPointArray();
  if (array->initWithCapacity(capacity)) {
    array->autorelease();
    return array;
  }
  delete array;
  return nullptr;
}

bool CCPointArray::initWithCapacity(unsigned int capacity) {
  CC_UNUSED_PARAM(capacity);
  return true;
}

void CCPointArray::addControlPoint(CCPoint controlPoint) {
  m_pControlPoints->push_back(new CCPoint(controlPoint));
}

CCPoint CCPointArray::getControlPointAtIndex(unsigned int index) {
  // Without this check, size() - 1 on an empty vector would wrap to the largest unsigned value.
  if (m_pControlPoints->empty()) {
    return CCPoint(0, 0);  // nothing to clamp to
  }
  // Indices past the end clamp to the last point: with 3 points, index 7 reads point 2.
  const unsigned int last = static_cast<unsigned int>(m_pControlPoints->size()) - 1;
  return *(*m_pControlPoints)[index < last ? index : last];
}

unsigned int CCPointArray::count() { return static_cast<unsigned int>(m_pControlPoints->size()); }

void CCPointArray::setControlPoints(std::vector<CCPoint*>* controlPoints) {
  // Being handed its own vector back is ignored, since deleting it first would destroy what is
  // being kept.
  if (controlPoints == nullptr || controlPoints == m_pControlPoints) {
    return;
  }
  deletePoints();
  delete m_pControlPoints;
  m_pControlPoints = controlPoints;
}

CCObject* CCPointArray::copyWithZone(CCZone* zone) {
  CC_UNUSED_PARAM(zone);
  std::vector<CCPoint*>* points = new std::vector<CCPoint*>();
  for (CCPoint* p : *m_pControlPoints) {
    // Each point is copied, so the two arrays never share a CCPoint.
    points->push_back(new CCPoint(*p));
  }
  CCPointArray* copy = new CCPointArray();
  // initWithCapacity ignores the capacity, so the 10 has no effect.
  copy->initWithCapacity(10);
  copy->setControlPoints(points);
  return copy;
}

NS_CC_END

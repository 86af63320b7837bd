#pragma once
// An ordered list of points (the control points of spline moves), also used
// as a plain polygon. Each point is owned by the array.

#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCPointArray : public CCObject {
 public:
  CCPointArray();
  ~CCPointArray() override;

  /// An empty list; the capacity is only a hint.
  static CCPointArray* create(unsigned int capacity);
  bool initWithCapacity(unsigned int capacity);

  void addControlPoint(CCPoint controlPoint);
  /// The point at `index`, or the last point when the index is past the
  /// end; (0, 0) for an empty list.
  CCPoint getControlPointAtIndex(unsigned int index);
  unsigned int count();
  /// Takes ownership of `controlPoints` (and its points), dropping the
  /// current ones.
  void setControlPoints(std::vector<CCPoint*>* controlPoints);
  const std::vector<CCPoint*>* getControlPoints() { return m_pControlPoints; }

  /// A new, independent array (not autoreleased).
  CCObject* copyWithZone(CCZone* zone) override;

 private:
  void deletePoints();

  std::vector<CCPoint*>* m_pControlPoints;
};

NS_CC_END

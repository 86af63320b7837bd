#pragma once
// One finger on the screen, followed from its first contact to its release.

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

/// A finger on the screen. The points are kept in view coordinates (design
/// points, origin at the top left, y down); the location getters convert them
/// to GL coordinates through the director.
class CCTouch : public CCObject {
 public:
  CCTouch();

  /// Records a new report: the current point becomes the previous one. The
  /// first report also fixes the start point.
  void setTouchInfo(int id, float x, float y);

  /// The touch slot (0-4) given by the view.
  int getID() const { return m_nId; }

  /// Current, start and movement in GL coordinates (y up).
  CCPoint getLocation() const;
  CCPoint getStartLocation() const;
  CCPoint getDelta() const;

  /// The raw points in view coordinates.
  CCPoint getLocationInView() const { return m_point; }
  CCPoint getPreviousLocationInView() const { return m_prevPoint; }
  CCPoint getStartLocationInView() const { return m_startPoint; }

 private:
  int m_nId;
  bool m_startPointCaptured;
  CCPoint m_startPoint;
  CCPoint m_point;
  CCPoint m_prevPoint;
};

/// Platform event record handed along with touches; always null on this
/// platform.
class CCEvent : public CCObject {};

NS_CC_END

#pragma once
// Camera actions: CCOrbitCamera swings a node's camera around on a sphere
// (radius, zenith angle Z and azimuth angle X, degrees), for example to turn
// a page over.

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

class CCActionCamera : public CCActionInterval {
 public:
  CCActionCamera();
  ~CCActionCamera() override;

  void startWithTarget(CCNode* pTarget) override;
  /// The same camera swing backwards in time.
  CCActionInterval* reverse() override;

 protected:
  float m_fCenterXOrig;
  float m_fCenterYOrig;
  float m_fCenterZOrig;
  float m_fEyeXOrig;
  float m_fEyeYOrig;
  float m_fEyeZOrig;
  float m_fUpXOrig;
  float m_fUpYOrig;
  float m_fUpZOrig;
};

class CCOrbitCamera : public CCActionCamera {
 public:
  CCOrbitCamera();
  ~CCOrbitCamera() override;

  /// A NaN radius or angle starts from the camera's current value.
  static CCOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
  bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                        float angleX, float deltaAngleX);
  using CCActionInterval::initWithDuration;

  /// The target camera's position on its sphere: radius (in eye distances),
  /// zenith and azimuth (radians).
  void sphericalRadius(float* r, float* zenith, float* azimuth);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fRadius;
  float m_fDeltaRadius;
  float m_fAngleZ;
  float m_fDeltaAngleZ;
  float m_fAngleX;
  float m_fDeltaAngleX;
  float m_fRadZ;
  float m_fRadDeltaZ;
  float m_fRadX;
  float m_fRadDeltaX;
};

NS_CC_END

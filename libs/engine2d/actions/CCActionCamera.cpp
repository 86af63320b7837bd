/*
 * Orbits a node's camera eye around the camera centre. Starting turns the current eye-to-centre
 * offset into a radius and two angles, and any parameter given as NaN takes its value from these.
 * Each update then moves the radius and both angles linearly with the normalised time. It places
 * the eye at the resulting spherical position.
 */
#include "actions/CCActionCamera.h"

#include <cfloat>
#include <cmath>

#include "CCCamera.h"
#include "actions/CCActionCopyHelper.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

CCActionCamera::CCActionCamera()
    : m_fCenterXOrig(0),
      m_fCenterYOrig(0),
      m_fCenterZOrig(0),
      m_fEyeXOrig(0),
      m_fEyeYOrig(0),
      m_fEyeZOrig(0),
      m_fUpXOrig(0),
      m_fUpYOrig(0),
      m_fUpZOrig(0) {}

CCActionCamera::~CCActionCamera() {}

void CCActionCamera::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
}

CCActionInterval* CCActionCamera::reverse() { return CCReverseTime::create(this); }

CCOrbitCamera::CCOrbitCamera()
    : m_fRadius(0),
      m_fDeltaRadius(0),
      m_fAngleZ(0),
      m_fDeltaAngleZ(0),
      m_fAngleX(0),
      m_fDeltaAngleX(0),
      m_fRadZ(0),
      m_fRadDeltaZ(0),
      m_fRadX(0),
      m_fRadDeltaX(0) {}

CCOrbitCamera::~CCOrbitCamera() {}

CCOrbitCamera* CCOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
  CCOrbitCamera* action = new CCOrbitCamera();
  // A failed initialisation deletes the object directly, since it was never autoreleased.
  if (action->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX)) {
    action->autorelease();
    return action;
  }
  delete action;
  return nullptr;
}

bool CCOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
  if (!CCActionInterval::initWithDuration(t)) {
    return false;
  }
  m_fRadius = radius;
  m_fDeltaRadius = deltaRadius;
  m_fAngleZ = angleZ;
  m_fDeltaAngleZ = deltaAngleZ;
  m_fAngleX = angleX;
  m_fDeltaAngleX = deltaAngleX;
  // Only the deltas are converted here; the start angles may still be NaN until startWithTarget
  // fills them in.
  m_fRadDeltaZ = deltaAngleZ * kDegreesToRadians;
  m_fRadDeltaX = deltaAngleX * kDegreesToRadians;
  return true;
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* pZone) {
  ActionCopy<CCOrbitCamera> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ,
                                m_fAngleX, m_fDeltaAngleX);
  return copy.object;
}

void CCOrbitCamera::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  float r = 0, zenith = 0, azimuth = 0;
  sphericalRadius(&r, &zenith, &azimuth);
  // NaN marks a parameter to take from the camera. For example, eye (0, 0, 10) over centre (0, 0,
  // 0) gives r = 10 / getZEye(), zenith 0 and azimuth 0.
  if (std::isnan(m_fRadius)) {
    m_fRadius = r;
  }
  if (std::isnan(m_fAngleZ)) {
    m_fAngleZ = zenith * kRadiansToDegrees;
  }
  if (std::isnan(m_fAngleX)) {
    m_fAngleX = azimuth * kRadiansToDegrees;
  }
  m_fRadZ = m_fAngleZ * kDegreesToRadians;
  m_fRadX = m_fAngleX * kDegreesToRadians;
}

void CCOrbitCamera::update(float dt) {
  if (m_pTarget == nullptr) {
    return;
  }
  // The radius is kept in units of getZEye(), so it is scaled back here. Radius 1 with delta 2 at
  // t = 0.5 gives 2 * getZEye().
  const float r = (m_fRadius + m_fDeltaRadius * dt) * CCCamera::getZEye();
  const float za = m_fRadZ + m_fRadDeltaZ * dt;
  const float xa = m_fRadX + m_fRadDeltaX * dt;
  const float i = sinf(za) * cosf(xa) * r + m_fCenterXOrig;
  const float j = sinf(za) * sinf(xa) * r + m_fCenterYOrig;
  const float k = cosf(za) * r + m_fCenterZOrig;
  m_pTarget->getCamera()->setEyeXYZ(i, j, k);
}

void CCOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
  float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
  // This reads m_pTarget, so it must run after the base startWithTarget has set it.
  CCCamera* camera = m_pTarget->getCamera();
  camera->getEyeXYZ(&ex, &ey, &ez);
  camera->getCenterXYZ(&cx, &cy, &cz);
  const float x = ex - cx, y = ey - cy, z = ez - cz;
  float r = sqrtf(x * x + y * y + z * z);
  float s = sqrtf(x * x + y * y);
  // A zero length is raised to epsilon so that the divisions below stay finite when the eye lies
  // on the centre's z axis or on the centre itself.
  if (s == 0.0f) {
    s = FLT_EPSILON;
  }
  if (r == 0.0f) {
    r = FLT_EPSILON;
  }
  *zenith = acosf(z / r);
  // asinf only returns angles in -pi/2..pi/2, so an eye on the negative x side is mirrored to pi
  // minus that angle.
  if (x < 0) {
    *azimuth = 3.1415927f - asinf(y / s);
  } else {
    *azimuth = asinf(y / s);
  }
  *newRadius = r / CCCamera::getZEye();
}

NS_CC_END

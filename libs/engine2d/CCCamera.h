#pragma once
// A node's look-at transform. A node makes its camera on first request and,
// while it has one, multiplies the camera's matrix into the model-view matrix
// when it draws. Moving the eye (the orbit-camera action does) turns the node
// in 3-D.

#include "cocoa/CCObject.h"
#include "kazmath/mat4.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCCamera : public CCObject {
 public:
  /// Eye (0, 0, getZEye()), centre (0, 0, 0), up (0, 1, 0), identity matrix.
  CCCamera();
  ~CCCamera() override;

  /// Back to the defaults; not dirty.
  void restore();

  /// Multiplies the look-at matrix onto the current GL matrix stack,
  /// rebuilding it first when the eye has moved since the last call.
  void locate();

  /// Moves the eye; the matrix is rebuilt by the next locate().
  void setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ);
  void getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ);
  void getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ);

  /// Whether the eye moved since the matrix was last built.
  bool isDirty() const { return m_bDirty; }

  /// The default distance of the eye from the node: FLT_EPSILON.
  static float getZEye();

 protected:
  float m_fEyeX;
  float m_fEyeY;
  float m_fEyeZ;

  float m_fCenterX;
  float m_fCenterY;
  float m_fCenterZ;

  float m_fUpX;
  float m_fUpY;
  float m_fUpZ;

  bool m_bDirty;
  kmMat4 m_lookupMatrix;

 private:
  CCCamera(const CCCamera&);
  CCCamera& operator=(const CCCamera&);
};

NS_CC_END

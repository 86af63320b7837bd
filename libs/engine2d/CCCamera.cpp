/*
 * Keeps a look-at camera's eye, centre and up vectors and builds their matrix only when needed:
 * setEyeXYZ marks the camera dirty, and the next locate rebuilds the matrix with kmMat4LookAt
 * before multiplying it onto the GL stack.
 */
#include "CCCamera.h"

#include <cfloat>

#include "kazmath/GL/matrix.h"
#include "kazmath/vec3.h"

NS_CC_BEGIN

CCCamera::CCCamera() { restore(); }

CCCamera::~CCCamera() {}

float CCCamera::getZEye() { return FLT_EPSILON; }

void CCCamera::restore() {
  m_fEyeX = m_fEyeY = 0.0f;
  m_fEyeZ = getZEye();

  m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;

  m_fUpX = 0.0f;
  m_fUpY = 1.0f;
  m_fUpZ = 0.0f;

  kmMat4Identity(&m_lookupMatrix);
  // Clearing the flag keeps the identity matrix in use until setEyeXYZ is called, so a fresh or
  // restored camera leaves the drawing unchanged.
  m_bDirty = false;
}

void CCCamera::locate() {
  if (m_bDirty) {
    kmVec3 eye, center, up;
    kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
    kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
    kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
    kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
    m_bDirty = false;
  }
  kmGLMultMatrix(&m_lookupMatrix);
}

void CCCamera::setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ) {
  m_fEyeX = fEyeX;
  m_fEyeY = fEyeY;
  m_fEyeZ = fEyeZ;
  m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ) {
  if (pEyeX) *pEyeX = m_fEyeX;
  if (pEyeY) *pEyeY = m_fEyeY;
  if (pEyeZ) *pEyeZ = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ) {
  if (pCenterX) *pCenterX = m_fCenterX;
  if (pCenterY) *pCenterY = m_fCenterY;
  if (pCenterZ) *pCenterZ = m_fCenterZ;
}

NS_CC_END

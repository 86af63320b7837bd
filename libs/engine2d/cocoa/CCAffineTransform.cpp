/*
 * Builds, combines, inverts and applies the 2-D affine transforms, and converts them to and from
 * the 4×4 column-major matrices handed to GL; each builder returns a new value and leaves its
 * input unchanged.
 */
#include "cocoa/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

CCAffineTransform CCAffineTransformMakeIdentity() {
  return __CCAffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
  const float left = rect.getMinX();
  const float right = rect.getMaxX();
  const float bottom = rect.getMinY();
  const float top = rect.getMaxY();

  // All four corners are needed because under rotation or shear any of them can become an extreme.
  // For example, (0, 0, 2, 1) under a 90° rotation (a 0, b 1, c -1, d 0) maps to (0,0), (0,2),
  // (-1,0) and (-1,2), giving the rect (-1, 0, 1, 2).
  const CCPoint corners[4] = {
      __CCPointApplyAffineTransform(CCPoint(left, bottom), t),
      __CCPointApplyAffineTransform(CCPoint(right, bottom), t),
      __CCPointApplyAffineTransform(CCPoint(left, top), t),
      __CCPointApplyAffineTransform(CCPoint(right, top), t),
  };
  float minX = corners[0].x, maxX = corners[0].x;
  float minY = corners[0].y, maxY = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, corners[i].x);
    maxX = std::max(maxX, corners[i].x);
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty) {
  // The new origin is the old transform applied to (tx, ty): with a = d = 2, translating by (1, 0)
  // moves tx by 2.
  return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty,
                                 t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle) {
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  return __CCAffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s,
                                 t.d * c - t.b * s, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
  // k is one over the determinant; a uniform scale of 2 gives k = 0.25 and a = d = 0.5.
  const float k = 1.0f / (t.a * t.d - t.b * t.c);
  return __CCAffineTransformMake(k * t.d, -k * t.b, -k * t.c, k * t.a,
                                 k * (t.c * t.ty - t.d * t.tx), k * (t.b * t.tx - t.a * t.ty));
}

void CGAffineToGL(const CCAffineTransform* t, float* m) {
  // Clearing all 16 first leaves the z row and column and the perspective terms at zero; m must
  // hold 16 floats.
  for (int i = 0; i < 16; ++i) {
    m[i] = 0.0f;
  }
  m[0] = t->a;
  m[1] = t->b;
  m[4] = t->c;
  m[5] = t->d;
  m[10] = 1.0f;
  m[12] = t->tx;
  m[13] = t->ty;
  m[15] = 1.0f;
}

void GLToCGAffine(const float* m, CCAffineTransform* t) {
  t->a = m[0];
  t->b = m[1];
  t->c = m[4];
  t->d = m[5];
  t->tx = m[12];
  t->ty = m[13];
}

NS_CC_END

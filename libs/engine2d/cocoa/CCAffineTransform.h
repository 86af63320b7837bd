#pragma once
// The 2-D affine transform with which nodes place their children. A point
// (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).

#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

struct CCAffineTransform {
  float a, b, c, d;
  float tx, ty;
};

/// (1, 0, 0, 1, 0, 0), usable from static initialisers.
inline constexpr CCAffineTransform CCAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

inline CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx,
                                                 float ty) {
  return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity();

/// The point under the transform, computed in double precision. Inline: nodes
/// and batch nodes call it for every vertex.
inline CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
  const double x = point.x;
  const double y = point.y;
  return CCPoint(static_cast<float>(static_cast<double>(t.tx) + (t.a * x + t.c * y)),
                 static_cast<float>(static_cast<double>(t.ty) + (t.b * x + t.d * y)));
}

/// Shorter names for the two constructors above.
inline CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx,
                                               float ty) {
  return __CCAffineTransformMake(a, b, c, d, tx, ty);
}
inline CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
  return __CCPointApplyAffineTransform(point, t);
}

/// Bounding rectangle of the four transformed corners of `rect`.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);

/// `t` preceded by a translation (tx, ty): the translation is applied first.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);

/// `t` preceded by a rotation of `angle` radians (counter-clockwise).
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);

/// `t1` applied first, then `t2`. Inline: it runs once per node per frame.
inline CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1,
                                                 const CCAffineTransform& t2) {
  return CCAffineTransform{
      t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
      t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
      t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

/// The inverse; a singular transform gives infinities or NaN.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

/// Writes `t` as a column-major 4×4 GL matrix of 16 floats: a, b at 0, 1;
/// c, d at 4, 5; tx, ty at 12, 13; 1 at 10 and 15; 0 elsewhere.
void CGAffineToGL(const CCAffineTransform* t, float* m);

/// Reads back the six values that CGAffineToGL writes (the other 10 entries
/// are ignored).
void GLToCGAffine(const float* m, CCAffineTransform* t);

NS_CC_END

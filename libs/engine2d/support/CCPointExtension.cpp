/*
 * Stateless helpers on CCPoint. Distance builds on length, point clamping builds on clampf, and
 * rotation defers to the point's own rotateByAngle.
 */
#include "support/CCPointExtension.h"

#include <cmath>
#include <utility>

NS_CC_BEGIN

float ccpLength(const CCPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float ccpDistance(const CCPoint& v1, const CCPoint& v2) { return ccpLength(v1 - v2); }

CCPoint ccpNormalize(const CCPoint& v) {
  const float length = ccpLength(v);
  // Only an exact zero takes the fallback; any nonzero length, however small, is divided by.
  if (length == 0.0f) {
    return CCPoint(1.0f, 0.0f);
  }
  return CCPoint(v.x / length, v.y / length);
}

float ccpToAngle(const CCPoint& v) { return std::atan2(v.y, v.x); }

CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) {
  // Alpha outside 0..1 extrapolates: a=(0,0), b=(4,8) with alpha 0.25 gives (1,2), and with alpha
  // 2 gives (8,16).
  return a * (1.0f - alpha) + b * alpha;
}

float clampf(float value, float min_inclusive, float max_inclusive) {
  // Example: clampf(5, 3, 1) swaps the bounds to [1, 3] and returns 3.
  if (min_inclusive > max_inclusive) {
    std::swap(min_inclusive, max_inclusive);
  }
  if (value < min_inclusive) {
    return min_inclusive;
  }
  // The test is strict, so a value equal to the upper bound, or a NaN that fails both tests,
  // returns max_inclusive.
  if (value < max_inclusive) {
    return value;
  }
  return max_inclusive;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive) {
  return CCPoint(clampf(p.x, min_inclusive.x, max_inclusive.x),
                 clampf(p.y, min_inclusive.y, max_inclusive.y));
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
  return v.rotateByAngle(pivot, angle);
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                      float* S, float* T) {
  if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
    return false;
  }
  const float BAx = B.x - A.x;
  const float BAy = B.y - A.y;
  const float DCx = D.x - C.x;
  const float DCy = D.y - C.y;
  const float ACx = A.x - C.x;
  const float ACy = A.y - C.y;

  // Cross product of the two directions. For A=(0,0), B=(2,0), C=(1,-1), D=(1,1): denom is 4, s
  // and t are 2, both scale to 0.5, and the lines meet at (1,0).
  const float denom = DCy * BAx - DCx * BAy;
  float s = DCx * ACy - DCy * ACx;
  float t = BAx * ACy - BAy * ACx;
  bool hit = true;
  if (denom == 0.0f) {
    // Parallel: they meet only when they are the same line.
    hit = s == 0.0f || t == 0.0f;
  } else {
    s /= denom;
    t /= denom;
  }
  if (S != nullptr) {
    *S = s;
  }
  if (T != nullptr) {
    *T = t;
  }
  return hit;
}

NS_CC_END

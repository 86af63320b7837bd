#pragma once
// Free point functions used by actions, particles and controls. Angles are in
// radians, counter-clockwise positive.

#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// sqrt(x² + y²).
float ccpLength(const CCPoint& v);

/// Length of v1 − v2.
float ccpDistance(const CCPoint& v1, const CCPoint& v2);

/// Unit vector in the direction of `v`; (0, 0) gives (1, 0).
CCPoint ccpNormalize(const CCPoint& v);

/// atan2(v.y, v.x).
float ccpToAngle(const CCPoint& v);

/// a·(1 − alpha) + b·alpha.
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);

/// `value` limited to [min, max]; swapped bounds are put in order first.
float clampf(float value, float min_inclusive, float max_inclusive);

/// clampf of each coordinate with the matching coordinates of the bounds.
CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive);

/// `v` turned about `pivot` by `angle`.
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);

/// Intersection of the lines A–B and C–D. On true, the point is A + (B − A)·s
/// and C + (D − C)·t (for parallel lines that coincide, s and t are left
/// unscaled). False without touching s and t when A equals B or C equals D,
/// and false for parallel distinct lines.
bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                      float* S, float* T);

NS_CC_END

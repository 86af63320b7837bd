#pragma once
// 4×4 single-precision matrix of the matrix kit, stored column-major as GL
// expects: element [column * 4 + row]; 12, 13 and 14 hold the translation.

#include "kazmath/utility.h"

struct kmVec3;

struct kmMat4 {
  kmScalar mat[16];
};

/// out := identity; returns out.
kmMat4* kmMat4Identity(kmMat4* out);

/// out := a × b (b applied to a vector first). `out` may alias a or b.
/// Returns out.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);

/// out := the inverse of m and returns out; a singular m returns null and
/// leaves out untouched. `out` may be `m`.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);

/// out := a translation by (x, y, z); returns out.
kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z);

/// Right-handed perspective projection with depth mapped to [-1, 1]; fovY in
/// degrees. Returns null and leaves out untouched when near equals far, when
/// the aspect is 0 or when the field of view is a multiple of 360 degrees.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear,
                                    kmScalar zFar);

/// Orthographic projection of the box [left, right] × [bottom, top] ×
/// [-near, -far] onto [-1, 1]³. Returns out.
kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom,
                                     kmScalar top, kmScalar nearVal, kmScalar farVal);

/// Right-handed view matrix looking from `eye` at `centre`, with `up` giving
/// the upward direction. Returns out.
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up);

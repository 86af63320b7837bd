#pragma once
// Three-component vector of the matrix kit.

#include "kazmath/utility.h"

struct kmMat4;

struct kmVec3 {
  kmScalar x;
  kmScalar y;
  kmScalar z;
};

/// out := (x, y, z); returns out.
kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z);

/// out := m × (v, 1) divided by its w component (a w of 0 gives infinities or
/// NaN). `out` may be `v`. Returns out.
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);

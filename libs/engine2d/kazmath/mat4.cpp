/*
 * Implements the kit's 4×4 operations on column-major float arrays: identity, product, inverse,
 * translation, and the perspective, orthographic and look-at builders. Product and inverse compute
 * into local temporaries and copy out only at the end, so the output may alias an input. The
 * file-local Vec helpers serve only the look-at builder.
 */
#include "kazmath/mat4.h"

#include <cmath>
#include <cstring>

#include "kazmath/vec3.h"

namespace {

struct Vec {
  kmScalar x, y, z;
};

Vec sub(const kmVec3& a, const kmVec3& b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec cross(const Vec& a, const Vec& b) {
  return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

kmScalar dot(const Vec& a, const kmVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec normalise(const Vec& v) {
  const kmScalar length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector, as when eye equals centre or up is parallel to the view direction, is returned
  // unchanged instead of being divided by zero.
  if (length == 0.0f) {
    return v;
  }
  return Vec{v.x / length, v.y / length, v.z / length};
}

}  // namespace

kmMat4* kmMat4Identity(kmMat4* out) {
  std::memset(out->mat, 0, sizeof(out->mat));
  out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
  return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b) {
  const kmScalar* x = a->mat;
  const kmScalar* y = b->mat;
  kmScalar r[16];
  for (int col = 0; col < 4; ++col) {
    const kmScalar b0 = y[col * 4 + 0];
    const kmScalar b1 = y[col * 4 + 1];
    const kmScalar b2 = y[col * 4 + 2];
    const kmScalar b3 = y[col * 4 + 3];
    for (int row = 0; row < 4; ++row) {
      // Row `row` of a is x[row], x[4+row], x[8+row], x[12+row]. With a as the identity, only
      // x[row*4+row] is 1, so r copies b's column unchanged.
      r[col * 4 + row] = x[row] * b0 + x[4 + row] * b1 + x[8 + row] * b2 + x[12 + row] * b3;
    }
  }
  std::memcpy(out->mat, r, sizeof(r));
  return out;
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m) {
  // Cofactor expansion in double precision through the 2×2 minors of the
  // upper and lower row pairs.
  double e[16];
  // Copying into doubles raises precision and also lets out be the same matrix as m.
  for (int i = 0; i < 16; ++i) {
    e[i] = m->mat[i];
  }
  // Element (row r, column c) is e[c * 4 + r].
  auto at = [&e](int r, int c) { return e[c * 4 + r]; };

  // s0..s5 are the 2×2 minors of rows 0 and 1 over the column pairs (0,1), (0,2), (0,3), (1,2),
  // (1,3) and (2,3). c5..c0 are the minors of rows 2 and 3 over the complementary pairs, so s_i
  // pairs with c_(5-i).
  const double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
  const double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
  const double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
  const double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
  const double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
  const double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);

  const double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
  const double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
  const double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
  const double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
  const double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
  const double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);

  // This is a Laplace expansion along the first two rows. For the identity, s0 = c5 = 1 and every
  // other minor is 0, so det = 1.
  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Singular input and NaN or infinite input both return null before out is written.
  if (det == 0.0 || !std::isfinite(det)) {
    return nullptr;
  }
  const double k = 1.0 / det;

  double r[4][4];  // r[row][column]
  r[0][0] = (at(1, 1) * c5 - at(1, 2) * c4 + at(1, 3) * c3) * k;
  r[0][1] = (-at(0, 1) * c5 + at(0, 2) * c4 - at(0, 3) * c3) * k;
  r[0][2] = (at(3, 1) * s5 - at(3, 2) * s4 + at(3, 3) * s3) * k;
  r[0][3] = (-at(2, 1) * s5 + at(2, 2) * s4 - at(2, 3) * s3) * k;

  r[1][0] = (-at(1, 0) * c5 + at(1, 2) * c2 - at(1, 3) * c1) * k;
  r[1][1] = (at(0, 0) * c5 - at(0, 2) * c2 + at(0, 3) * c1) * k;
  r[1][2] = (-at(3, 0) * s5 + at(3, 2) * s2 - at(3, 3) * s1) * k;
  r[1][3] = (at(2, 0) * s5 - at(2, 2) * s2 + at(2, 3) * s1) * k;

  r[2][0] = (at(1, 0) * c4 - at(1, 1) * c2 + at(1, 3) * c0) * k;
  r[2][1] = (-at(0, 0) * c4 + at(0, 1) * c2 - at(0, 3) * c0) * k;
  r[2][2] = (at(3, 0) * s4 - at(3, 1) * s2 + at(3, 3) * s0) * k;
  r[2][3] = (-at(2, 0) * s4 + at(2, 1) * s2 - at(2, 3) * s0) * k;

  r[3][0] = (-at(1, 0) * c3 + at(1, 1) * c1 - at(1, 2) * c0) * k;
  r[3][1] = (at(0, 0) * c3 - at(0, 1) * c1 + at(0, 2) * c0) * k;
  r[3][2] = (-at(3, 0) * s3 + at(3, 1) * s1 - at(3, 2) * s0) * k;
  r[3][3] = (at(2, 0) * s3 - at(2, 1) * s1 + at(2, 2) * s0) * k;

  // Transposes the row-major r back into column-major storage.
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      out->mat[col * 4 + row] = static_cast<kmScalar>(r[row][col]);
    }
  }
  return out;
}

kmMat4* kmMat4Translation(kmMat4* out, kmScalar x, kmScalar y, kmScalar z) {
  kmMat4Identity(out);
  out->mat[12] = x;
  out->mat[13] = y;
  out->mat[14] = z;
  return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, kmScalar fovY, kmScalar aspect, kmScalar zNear,
                                    kmScalar zFar) {
  // Example: fovY 90 and aspect 2 give half = 45°, cot = 1, mat[0] = 0.5 and mat[5] = 1.
  const kmScalar half = kmDegreesToRadians(fovY) / 2.0f;
  const kmScalar depth = zFar - zNear;
  const kmScalar s = std::sin(half);
  // sin(half) is 0 when fovY is a multiple of 360, and the cotangent would then divide by zero; a
  // zero depth or aspect would also divide by zero below.
  if (depth == 0.0f || s == 0.0f || aspect == 0.0f) {
    return nullptr;
  }
  const kmScalar cot = std::cos(half) / s;

  kmMat4Identity(out);
  out->mat[0] = cot / aspect;
  out->mat[5] = cot;
  out->mat[10] = -(zFar + zNear) / depth;
  // Row 3 becomes (0, 0, -1, 0), so w = -z and the later divide by w gives perspective.
  out->mat[11] = -1.0f;
  out->mat[14] = -2.0f * zNear * zFar / depth;
  out->mat[15] = 0.0f;
  return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, kmScalar left, kmScalar right, kmScalar bottom,
                                     kmScalar top, kmScalar nearVal, kmScalar farVal) {
  kmMat4Identity(out);
  // Example: left 0 and right 480 give mat[0] = 2/480 and mat[12] = -1, so x = 0 maps to -1 and x
  // = 480 to 1.
  out->mat[0] = 2.0f / (right - left);
  out->mat[5] = 2.0f / (top - bottom);
  out->mat[10] = -2.0f / (farVal - nearVal);
  out->mat[12] = -((right + left) / (right - left));
  out->mat[13] = -((top + bottom) / (top - bottom));
  out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
  return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up) {
  // f points from eye to centre and s points to the side. u is recomputed as s × f, so the three
  // axes are orthogonal even when up is not.
  const Vec f = normalise(sub(*centre, *eye));
  const Vec s = normalise(cross(f, Vec{up->x, up->y, up->z}));
  const Vec u = cross(s, f);

  kmMat4Identity(out);
  out->mat[0] = s.x;
  out->mat[4] = s.y;
  out->mat[8] = s.z;
  out->mat[1] = u.x;
  out->mat[5] = u.y;
  out->mat[9] = u.z;
  out->mat[2] = -f.x;
  out->mat[6] = -f.y;
  out->mat[10] = -f.z;
  // The translation is the rotated, negated eye. The third entry has a plus sign because that row
  // holds -f.
  out->mat[12] = -dot(s, *eye);
  out->mat[13] = -dot(u, *eye);
  out->mat[14] = dot(f, *eye);
  return out;
}

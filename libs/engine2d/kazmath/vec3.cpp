/*
 * Fills vectors and maps points through a 4×4 matrix, applying the homogeneous divide.
 */
#include "kazmath/vec3.h"

#include "kazmath/mat4.h"

kmVec3* kmVec3Fill(kmVec3* out, kmScalar x, kmScalar y, kmScalar z) {
  out->x = x;
  out->y = y;
  out->z = z;
  return out;
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m) {
  const kmScalar* e = m->mat;
  const kmScalar x = v->x;
  const kmScalar y = v->y;
  const kmScalar z = v->z;
  const kmScalar rx = e[0] * x + e[4] * y + e[8] * z + e[12];
  const kmScalar ry = e[1] * x + e[5] * y + e[9] * z + e[13];
  const kmScalar rz = e[2] * x + e[6] * y + e[10] * z + e[14];
  const kmScalar rw = e[3] * x + e[7] * y + e[11] * z + e[15];
  // For an affine matrix, e[3], e[7] and e[11] are 0 and e[15] is 1, so rw = 1 and the divide
  // changes nothing.
  out->x = rx / rw;
  out->y = ry / rw;
  out->z = rz / rw;
  return out;
}

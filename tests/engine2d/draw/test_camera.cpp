// The camera's look-at matrix on the GL matrix stack.

#include <cfloat>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "CCCamera.h"
#include "kazmath/GL/matrix.h"

using namespace engine2d;

namespace {

// Lets a test plant a matrix to see whether locate() rebuilds it.
class ProbeCamera : public CCCamera {
 public:
  // Overwrites only the stored matrix and leaves the dirty flag as it was, so a later locate()
  // shows whether that matrix is reused or rebuilt.
  void plant(const kmMat4& m) { m_lookupMatrix = m; }
};

// Builds a uniform scale from identity. Elements 0, 5 and 10 are the x, y and z diagonal of the
// 16-float array, and element 15 stays 1, so s = 3 gives the diagonal 3, 3, 3, 1.
kmMat4 scaleMatrix(float s) {
  kmMat4 m;
  kmMat4Identity(&m);
  m.mat[0] = m.mat[5] = m.mat[10] = s;
  return m;
}

// Clears the matrix stacks before locate(). The first test's exact identity check depends on the
// model-view top coming back as what locate() multiplied onto a fresh stack.
kmMat4 topAfterLocate(CCCamera* camera) {
  kmGLFreeAll();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  camera->locate();
  kmMat4 top;
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  return top;
}

// Both kazmath and glm store matrices column-major, so glm::value_ptr lines up with kmMat4::mat
// element for element. A tolerance of 0 demands exact equality, which the tests use only where no
// trigonometry is involved.
void expectMatrix(const float* expected, const kmMat4& actual, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(expected[i], actual.mat[i], tolerance) << "element " << i;
  }
}

void expectEye(CCCamera* c, float x, float y, float z) {
  // The outputs are preset to -1, so a getter that writes nothing fails the check instead of
  // passing by chance.
  float ex = -1, ey = -1, ez = -1;
  c->getEyeXYZ(&ex, &ey, &ez);
  EXPECT_EQ(x, ex);
  EXPECT_EQ(y, ey);
  EXPECT_EQ(z, ez);
}

}  // namespace

TEST(Camera, FreshCameraSitsJustInFrontAndMultipliesTheStoredMatrix) {
  ProbeCamera* camera = new ProbeCamera();
  // The default eye z is the smallest float step above 1, checked both as a literal and as
  // FLT_EPSILON. The eye therefore sits on the z axis that tiny distance from a centre at the
  // origin.
  EXPECT_EQ(1.1920929e-07f, CCCamera::getZEye());
  EXPECT_EQ(FLT_EPSILON, CCCamera::getZEye());
  expectEye(camera, 0, 0, FLT_EPSILON);
  float cx = -1, cy = -1, cz = -1;
  camera->getCenterXYZ(&cx, &cy, &cz);
  EXPECT_EQ(0.0f, cx);
  EXPECT_EQ(0.0f, cy);
  EXPECT_EQ(0.0f, cz);
  EXPECT_FALSE(camera->isDirty());

  const glm::mat4 identity(1.0f);
  // A fresh camera is not dirty, so locate() multiplies its stored matrix, which is identity.
  expectMatrix(glm::value_ptr(identity), topAfterLocate(camera), 0.0f);

  // Not dirty: the stored matrix is used as it is, not rebuilt.
  camera->plant(scaleMatrix(3));
  const glm::mat4 three = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
  expectMatrix(glm::value_ptr(three), topAfterLocate(camera), 0.0f);

  // It multiplies onto what the stack holds.
  kmGLFreeAll();
  // A translation already on the stack stays on the left. locate() post-multiplies, giving T(10,
  // 20, 0) * S(3).
  kmGLTranslatef(10, 20, 0);
  camera->locate();
  kmMat4 top;
  kmGLGetMatrix(KM_GL_MODELVIEW, &top);
  const glm::mat4 both = glm::translate(glm::mat4(1.0f), glm::vec3(10, 20, 0)) * three;
  expectMatrix(glm::value_ptr(both), top, 0.0f);
  camera->release();
}

TEST(Camera, EyeMovesRebuildOnceWithTheLastEye) {
  ProbeCamera* camera = new ProbeCamera();
  // Two moves before any locate(): only the second eye counts.
  camera->setEyeXYZ(5, 0, 1);
  camera->setEyeXYZ(0, 3, 4);
  EXPECT_TRUE(camera->isDirty());
  expectEye(camera, 0, 3, 4);

  const glm::mat4 expected =
      glm::lookAt(glm::vec3(0, 3, 4), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
  // locate() rebuilds from eye (0, 3, 4), a centre at the origin and up (0, 1, 0), matching
  // glm::lookAt within 1e-5, and then clears the dirty flag.
  expectMatrix(glm::value_ptr(expected), topAfterLocate(camera));
  EXPECT_FALSE(camera->isDirty());

  // Built once: a later locate() uses the stored matrix.
  camera->plant(scaleMatrix(2));
  // The planted scale survives, which proves the rebuild happened only in the previous locate().
  const glm::mat4 two = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
  expectMatrix(glm::value_ptr(two), topAfterLocate(camera), 0.0f);
  camera->release();
}

TEST(Camera, RestoreBringsBackTheDefaults) {
  CCCamera* camera = new CCCamera();
  camera->setEyeXYZ(30, -40, 50);
  // Locating after a move stores a non-identity matrix, so restore() has to reset the matrix and
  // not only the eye.
  topAfterLocate(camera);
  camera->setEyeXYZ(1, 2, 3);
  // restore() also discards the pending eye (1, 2, 3) and its dirty flag.
  camera->restore();
  EXPECT_FALSE(camera->isDirty());
  expectEye(camera, 0, 0, 1.1920929e-07f);
  const glm::mat4 identity(1.0f);
  expectMatrix(glm::value_ptr(identity), topAfterLocate(camera), 0.0f);
  camera->release();
  // Leaves the stacks cleared for the next test.
  kmGLFreeAll();
}

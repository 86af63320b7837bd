// The matrix kit against GLM over random inputs: projections, look-at,
// multiplication, inversion and point transformation, all column-major.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "kazmath/kazmath.h"

namespace {

constexpr int kRounds = 200;

// |a − b| ≤ 1e-5, relative to the magnitude for large entries.
void expectMatNear(const kmMat4& m, const glm::mat4& g, float tol = 1e-5f) {
  // value_ptr exposes GLM's column-major storage, so index i of m.mat is compared with the same
  // element; for example, i = 12 is column 3, row 0, the x translation.
  const float* e = glm::value_ptr(g);
  for (int i = 0; i < 16; ++i) {
    // The allowed error grows with the expected entry. For an entry of 300 and tol 1e-5 it is
    // 3e-3, while entries below 1 keep the absolute 1e-5. A tol of 0 demands exact equality.
    EXPECT_NEAR(m.mat[i], e[i], tol * std::max(1.0f, std::fabs(e[i]))) << "element " << i;
  }
}

kmMat4 fromGlm(const glm::mat4& g) {
  kmMat4 m;
  // The 16 floats are copied in storage order, so the kmMat4 holds the same column-major layout as
  // the GLM matrix and needs no transposing.
  std::memcpy(m.mat, glm::value_ptr(g), sizeof(m.mat));
  return m;
}

class MatrixKitVsGlm : public testing::Test {
 protected:
  // Each TEST_F gets a fresh fixture, so every test starts from this same seed and a failing case
  // reproduces on every run.
  std::mt19937 rng{20240611};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  glm::vec3 vec(float lo, float hi) {
    return glm::vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi));
  }

  // Rotation, scale and translation: the kind of matrix nodes and cameras make.
  glm::mat4 randomAffine() {
    glm::mat4 m(1.0f);
    m = glm::translate(m, vec(-100, 100));
    // The small +z nudge keeps a draw of (0, 0, 0) from giving a zero-length axis to normalize.
    m = glm::rotate(m, uniform(-3.1f, 3.1f), glm::normalize(vec(-1, 1) + glm::vec3(0, 0, 0.01f)));
    // Scale factors stay in [0.5, 2], so the matrix is never near singular and the inverse tests
    // can use one fixed tolerance.
    m = glm::scale(m, vec(0.5f, 2.0f));
    return m;
  }

  glm::mat4 randomMatrix() {
    // Every element is overwritten below, so the default-constructed value does not matter.
    // Entries in [-2, 2] need not be invertible, so these matrices only feed the multiplication
    // tests.
    glm::mat4 m;
    float* e = glm::value_ptr(m);
    for (int i = 0; i < 16; ++i) {
      e[i] = uniform(-2, 2);
    }
    return m;
  }
};

TEST_F(MatrixKitVsGlm, Identity) {
  kmMat4 m;
  // A nonzero byte pattern fills every element first, so the exact identity check shows that all
  // 16 elements are written, not only the diagonal.
  std::memset(&m, 0x7f, sizeof(m));
  kmMat4Identity(&m);
  expectMatNear(m, glm::mat4(1.0f), 0);
}

TEST_F(MatrixKitVsGlm, PerspectiveTakesDegrees) {
  for (int i = 0; i < kRounds; ++i) {
    const float fov = uniform(10, 170);
    const float aspect = uniform(0.3f, 3);
    const float zNear = uniform(0.05f, 10);
    // Adding at least 1 keeps far strictly beyond near, so no round hits the degenerate case
    // tested next.
    const float zFar = zNear + uniform(1, 5000);
    kmMat4 m;
    ASSERT_EQ(kmMat4PerspectiveProjection(&m, fov, aspect, zNear, zFar), &m);
    // The kit takes the field of view in degrees and GLM in radians, hence the conversion on the
    // GLM side only.
    expectMatNear(m, glm::perspective(glm::radians(fov), aspect, zNear, zFar));
  }
}

TEST_F(MatrixKitVsGlm, PerspectiveRefusesDegenerateInput) {
  const float sentinel = 12345;
  kmMat4 m;
  for (float& v : m.mat) v = sentinel;
  EXPECT_EQ(kmMat4PerspectiveProjection(&m, 60, 1.5f, 10, 10), nullptr);  // near == far
  EXPECT_EQ(kmMat4PerspectiveProjection(&m, 60, 0, 1, 10), nullptr);      // no aspect
  EXPECT_EQ(kmMat4PerspectiveProjection(&m, 0, 1.5f, 1, 10), nullptr);    // no field of view
  // Every refused call returns nullptr and must also leave the output untouched; the sentinel in
  // all 16 elements shows that nothing was written.
  for (float v : m.mat) EXPECT_EQ(v, sentinel);
}

TEST_F(MatrixKitVsGlm, Orthographic) {
  for (int i = 0; i < kRounds; ++i) {
    const float left = uniform(-1000, 1000);
    const float right = left + uniform(1, 2000);
    const float bottom = uniform(-1000, 1000);
    const float top = bottom + uniform(1, 2000);
    const float zNear = uniform(-1000, 0);
    // Each side is at least 1 wide, and zNear ≤ 0 covers near planes behind the eye.
    const float zFar = zNear + uniform(1, 2000);
    kmMat4 m;
    ASSERT_EQ(kmMat4OrthographicProjection(&m, left, right, bottom, top, zNear, zFar), &m);
    expectMatNear(m, glm::ortho(left, right, bottom, top, zNear, zFar));
  }
}

TEST_F(MatrixKitVsGlm, OrthographicOfTheWindowMapsCornersToClipSpace) {
  kmMat4 m;
  kmMat4OrthographicProjection(&m, 0, 960, 0, 640, -1024, 1024);
  kmVec3 corner;
  kmVec3Fill(&corner, 960, 640, 0);
  // An orthographic matrix leaves w at 1, so the divide in TransformCoord changes nothing. x =
  // 2·960/960 − 1 = 1, y = 2·640/640 − 1 = 1, and z = 0 lies midway between −1024 and 1024, so it
  // maps to 0.
  kmVec3TransformCoord(&corner, &corner, &m);
  EXPECT_NEAR(corner.x, 1, 1e-6f);
  EXPECT_NEAR(corner.y, 1, 1e-6f);
  EXPECT_NEAR(corner.z, 0, 1e-6f);
}

TEST_F(MatrixKitVsGlm, LookAtIsRightHanded) {
  for (int i = 0; i < kRounds; ++i) {
    const glm::vec3 eye = vec(-500, 500);
    // The extra 0.5 on x makes it unlikely that centre coincides with eye.
    const glm::vec3 centre = eye + vec(-100, 100) + glm::vec3(0.5f, 0, 0);
    glm::vec3 up = vec(-1, 1);
    // A near-zero cross product means up is parallel to the view direction and the basis is
    // undefined. Such rounds are skipped, so fewer than kRounds may be checked.
    if (glm::length(glm::cross(centre - eye, up)) < 1e-2f) {
      continue;  // up nearly parallel to the view direction
    }
    kmVec3 e, c, u;
    kmVec3Fill(&e, eye.x, eye.y, eye.z);
    kmVec3Fill(&c, centre.x, centre.y, centre.z);
    kmVec3Fill(&u, up.x, up.y, up.z);
    kmMat4 m;
    ASSERT_EQ(kmMat4LookAt(&m, &e, &c, &u), &m);
    // Translations reach a few hundred: allow for float rounding there.
    expectMatNear(m, glm::lookAt(eye, centre, up), 2e-5f);
  }
}

TEST_F(MatrixKitVsGlm, LookAtOfTheDefaultCamera) {
  // Eye on +z looking at the origin: the view keeps x and y, moves z by −eye.
  kmVec3 e, c, u;
  kmVec3Fill(&e, 0, 0, 554.256f);
  kmVec3Fill(&c, 0, 0, 0);
  kmVec3Fill(&u, 0, 1, 0);
  kmMat4 m;
  kmMat4LookAt(&m, &e, &c, &u);
  glm::mat4 expected(1.0f);
  // expected[3][2] is column 3, row 2, storage element 14: the view moves the world by −eye along
  // z.
  expected[3][2] = -554.256f;
  expectMatNear(m, expected);
}

TEST_F(MatrixKitVsGlm, MultiplyIsLeftTimesRight) {
  for (int i = 0; i < kRounds; ++i) {
    const glm::mat4 a = randomMatrix();
    const glm::mat4 b = randomMatrix();
    const kmMat4 ka = fromGlm(a), kb = fromGlm(b);
    kmMat4 out;
    ASSERT_EQ(kmMat4Multiply(&out, &ka, &kb), &out);
    // In GLM, a * b applies b first. Matching it shows that kmMat4Multiply(out, left, right)
    // computes left × right.
    expectMatNear(out, a * b);
  }
}

TEST_F(MatrixKitVsGlm, MultiplyMayWriteIntoAnOperand) {
  const glm::mat4 a = randomMatrix();
  const glm::mat4 b = randomMatrix();
  kmMat4 left = fromGlm(a);
  const kmMat4 right = fromGlm(b);
  // The output aliases the left operand here, then the right one, then both. Each result must
  // still equal the product of the original values.
  kmMat4Multiply(&left, &left, &right);
  expectMatNear(left, a * b);

  const kmMat4 l2 = fromGlm(a);
  kmMat4 r2 = fromGlm(b);
  kmMat4Multiply(&r2, &l2, &r2);
  expectMatNear(r2, a * b);

  kmMat4 sq = fromGlm(a);
  kmMat4Multiply(&sq, &sq, &sq);
  expectMatNear(sq, a * a);
}

TEST_F(MatrixKitVsGlm, InverseOfAffineAndProjectiveMatrices) {
  for (int i = 0; i < kRounds; ++i) {
    glm::mat4 g = randomAffine();
    if (i % 2 == 1) {
      g = glm::perspective(glm::radians(uniform(20, 120)), uniform(0.5f, 2), uniform(0.1f, 5),
                           uniform(100, 1000)) *
          g;
    }
    const kmMat4 m = fromGlm(g);
    kmMat4 inv;
    ASSERT_EQ(kmMat4Inverse(&inv, &m), &inv);
    const glm::mat4 expected = glm::inverse(g);
    expectMatNear(inv, expected, 1e-4f);

    // And the product with the original is the identity.
    kmMat4 product;
    // m × inverse must give the identity, which checks the result independently of GLM's inverse.
    kmMat4Multiply(&product, &m, &inv);
    expectMatNear(product, glm::mat4(1.0f), 1e-4f);
  }
}

TEST_F(MatrixKitVsGlm, InverseInPlaceAndSingular) {
  const glm::mat4 g = randomAffine();
  kmMat4 m = fromGlm(g);
  // The output may alias the input.
  ASSERT_EQ(kmMat4Inverse(&m, &m), &m);
  expectMatNear(m, glm::inverse(g), 1e-4f);

  kmMat4 singular = fromGlm(glm::mat4(1.0f));
  // Element 5 is column 1, row 1, the y scale; zeroing it makes the determinant zero.
  singular.mat[5] = 0;  // the y axis collapses
  kmMat4 out;
  kmMat4Identity(&out);
  // A marked value in out shows whether a failed inversion wrote anything.
  out.mat[1] = 7;
  EXPECT_EQ(kmMat4Inverse(&out, &singular), nullptr);
  EXPECT_EQ(out.mat[1], 7);  // left untouched
}

TEST_F(MatrixKitVsGlm, TransformCoordDividesByW) {
  for (int i = 0; i < kRounds; ++i) {
    // Perspective times affine makes w vary with the point, so the divide really matters.
    const glm::mat4 g = glm::perspective(glm::radians(60.0f), 1.5f, 0.5f, 1500.0f) * randomAffine();
    const glm::vec3 v = vec(-50, 50);
    const glm::vec4 h = g * glm::vec4(v, 1.0f);
    // Points with w near zero are skipped because dividing by them would blow the expected values
    // up.
    if (std::fabs(h.w) < 1e-2f) {
      continue;
    }
    const glm::vec3 expected = glm::vec3(h) / h.w;
    const kmMat4 m = fromGlm(g);
    kmVec3 in, out;
    kmVec3Fill(&in, v.x, v.y, v.z);
    ASSERT_EQ(kmVec3TransformCoord(&out, &in, &m), &out);
    EXPECT_NEAR(out.x, expected.x, 1e-5f * std::max(1.0f, std::fabs(expected.x)));
    EXPECT_NEAR(out.y, expected.y, 1e-5f * std::max(1.0f, std::fabs(expected.y)));
    EXPECT_NEAR(out.z, expected.z, 1e-5f * std::max(1.0f, std::fabs(expected.z)));
  }
}

TEST_F(MatrixKitVsGlm, TranslationPutsTheOffsetInTheLastColumn) {
  kmMat4 m;
  kmMat4Translation(&m, 1, 2, 3);
  expectMatNear(m, glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)), 0);
  // Column-major storage puts the offset in elements 12, 13 and 14.
  EXPECT_EQ(m.mat[12], 1);
  EXPECT_EQ(m.mat[13], 2);
  EXPECT_EQ(m.mat[14], 3);
}

TEST(KmVec3, Fill) {
  kmVec3 v;
  // Like the matrix functions, Fill returns its output pointer.
  EXPECT_EQ(kmVec3Fill(&v, 1, -2, 3.5f), &v);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, -2);
  EXPECT_EQ(v.z, 3.5f);
}

}  // namespace

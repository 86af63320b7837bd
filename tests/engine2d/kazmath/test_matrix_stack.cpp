// The GL-style matrix stacks: first-use state, push/pop pairing, the
// operations that change the top, and the reset by kmGLFreeAll.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "kazmath/GL/matrix.h"
#include "kazmath/kazmath.h"

namespace {

kmMat4 fromGlm(const glm::mat4& g) {
  kmMat4 m;
  std::memcpy(m.mat, glm::value_ptr(g), sizeof(m.mat));
  return m;
}

void expectMatNear(const kmMat4& m, const glm::mat4& g, float tol = 1e-5f) {
  const float* e = glm::value_ptr(g);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(m.mat[i], e[i], tol * std::max(1.0f, std::fabs(e[i]))) << "element " << i;
  }
}

kmMat4 topOf(kmGLEnum mode) {
  kmMat4 m;
  // The prefill of −999 makes a getter that writes nothing fail every comparison.
  for (float& v : m.mat) v = -999;
  kmGLGetMatrix(mode, &m);
  return m;
}

const glm::mat4 kIdentity(1.0f);

class MatrixStack : public testing::Test {
 protected:
  // Every test starts from the first-use state and leaves it behind.
  void SetUp() override { kmGLFreeAll(); }
  void TearDown() override { kmGLFreeAll(); }
};

TEST_F(MatrixStack, FirstUseHoldsOneIdentityPerStackWithModelViewCurrent) {
  // Right after kmGLFreeAll, each of the three stacks answers the identity through the getter.
  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);
  expectMatNear(topOf(KM_GL_PROJECTION), kIdentity, 0);
  expectMatNear(topOf(KM_GL_TEXTURE), kIdentity, 0);

  // Model-view is current: a translation lands there only.
  kmGLTranslatef(1, 2, 3);
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::translate(kIdentity, glm::vec3(1, 2, 3)), 0);
  expectMatNear(topOf(KM_GL_PROJECTION), kIdentity, 0);

  // One matrix per stack: a pop at the bottom keeps it.
  kmGLPopMatrix();
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::translate(kIdentity, glm::vec3(1, 2, 3)), 0);
}

TEST_F(MatrixStack, ModeSelectsTheStackAndUnknownModesAreIgnored) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(5, 0, 0);
  kmGLMatrixMode(0x1234);  // ignored: projection stays current
  kmGLTranslatef(0, 6, 0);
  // Both translations land on the projection stack, so they compose to (5, 6, 0).
  expectMatNear(topOf(KM_GL_PROJECTION), glm::translate(kIdentity, glm::vec3(5, 6, 0)), 0);
  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);

  kmMat4 untouched;
  for (float& v : untouched.mat) v = 3;
  // An unknown mode also leaves the caller's matrix unwritten.
  kmGLGetMatrix(0x1234, &untouched);
  for (float v : untouched.mat) EXPECT_EQ(v, 3);
}

TEST_F(MatrixStack, PushCopiesTheTopAndPopRestoresIt) {
  const glm::mat4 base = glm::translate(kIdentity, glm::vec3(10, 20, 0));
  kmMat4 baseK = fromGlm(base);
  kmGLLoadMatrix(&baseK);
  kmGLPushMatrix();
  // A push duplicates the top, so later changes touch only the copy.
  expectMatNear(topOf(KM_GL_MODELVIEW), base, 0);  // the copy starts equal
  kmGLTranslatef(1, 1, 1);
  kmGLPushMatrix();
  kmGLLoadIdentity();
  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);
  kmGLPopMatrix();
  // The second pop drops the identity level and exposes base translated by (1, 1, 1).
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::translate(base, glm::vec3(1, 1, 1)));
  kmGLPopMatrix();
  expectMatNear(topOf(KM_GL_MODELVIEW), base, 0);
}

TEST_F(MatrixStack, StacksAreIndependent) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLTranslatef(0, 0, -5);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLTranslatef(3, 0, 0);
  kmGLMatrixMode(KM_GL_PROJECTION);
  // Each mode keeps its own depth: this pop removes the projection level and its −5 translation,
  // while model-view keeps its pushed level holding the (3, 0, 0) translation.
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  expectMatNear(topOf(KM_GL_PROJECTION), kIdentity, 0);
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::translate(kIdentity, glm::vec3(3, 0, 0)), 0);
}

TEST_F(MatrixStack, RandomVisitMatchesAGlmStack) {
  // A node-tree visit: push, multiply or translate, recurse, pop.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-3, 3);
  std::uniform_int_distribution<int> op(0, 4);
  // The oracle mirrors the model-view stack. Its size is the depth and its last entry is the top,
  // starting with one identity.
  std::vector<glm::mat4> oracle{kIdentity};
  for (int i = 0; i < 2000; ++i) {
    switch (op(rng)) {
      case 0:
        kmGLPushMatrix();
        oracle.push_back(oracle.back());
        break;
      case 1:
        kmGLPopMatrix();
        // The kit ignores a pop at the bottom, so the oracle keeps its last entry too.
        if (oracle.size() > 1) oracle.pop_back();
        break;
      case 2: {
        glm::mat4 g = glm::rotate(kIdentity, u(rng), glm::vec3(0, 0, 1));
        // The scale lies in [0.81, 0.99], so repeated products shrink slowly instead of
        // overflowing.
        g = glm::scale(g, glm::vec3(0.9f + u(rng) * 0.03f));
        const kmMat4 k = fromGlm(g);
        kmGLMultMatrix(&k);
        // MultMatrix multiplies on the right: top × g.
        oracle.back() = oracle.back() * g;
        break;
      }
      case 3: {
        const glm::vec3 t(u(rng), u(rng), u(rng));
        kmGLTranslatef(t.x, t.y, t.z);
        // Translatef corresponds to glm::translate on the right of the top.
        oracle.back() = glm::translate(oracle.back(), t);
        break;
      }
      default:
        if (oracle.size() > 8) {  // keep products bounded now and then
          kmGLLoadIdentity();
          oracle.back() = kIdentity;
        }
        break;
    }
    if (i % 50 == 0) {
      // SCOPED_TRACE puts the step number into any failure message from the check below.
      SCOPED_TRACE(i);
      expectMatNear(topOf(KM_GL_MODELVIEW), oracle.back(), 1e-4f);
    }
  }
  // Unwinding gives back every level.
  while (oracle.size() > 1) {
    // Popping one level at a time checks that every saved matrix comes back unchanged.
    kmGLPopMatrix();
    oracle.pop_back();
    expectMatNear(topOf(KM_GL_MODELVIEW), oracle.back(), 1e-4f);
  }
}

TEST_F(MatrixStack, MultMatrixMultipliesOnTheRight) {
  const glm::mat4 a = glm::translate(kIdentity, glm::vec3(5, 0, 0));
  const glm::mat4 b = glm::scale(kIdentity, glm::vec3(2, 2, 2));
  const kmMat4 ka = fromGlm(a), kb = fromGlm(b);
  kmGLLoadMatrix(&ka);
  kmGLMultMatrix(&kb);
  // top × argument: scale first, then translate.
  expectMatNear(topOf(KM_GL_MODELVIEW), a * b, 0);
  // glm::scale(a, s) equals a × scale(s), a second route to the same expected matrix.
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::scale(a, glm::vec3(2, 2, 2)), 0);
}

TEST_F(MatrixStack, FreeAllReturnsToTheFirstUseState) {
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(1, 1, 1);
  kmGLPushMatrix();
  kmGLPushMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLTranslatef(2, 2, 2);
  kmGLPushMatrix();
  kmGLMatrixMode(KM_GL_TEXTURE);
  kmGLTranslatef(3, 3, 3);

  // The setup has left pushed levels on two stacks and the texture stack current; the reset must
  // undo all of it.
  kmGLFreeAll();

  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);
  expectMatNear(topOf(KM_GL_PROJECTION), kIdentity, 0);
  expectMatNear(topOf(KM_GL_TEXTURE), kIdentity, 0);
  // Model-view is current again and each stack is one matrix deep.
  kmGLTranslatef(4, 0, 0);
  expectMatNear(topOf(KM_GL_MODELVIEW), glm::translate(kIdentity, glm::vec3(4, 0, 0)), 0);
  expectMatNear(topOf(KM_GL_TEXTURE), kIdentity, 0);
  kmGLMatrixMode(KM_GL_PROJECTION);
  // Projection is one matrix deep after the reset, so this pop is ignored.
  kmGLPopMatrix();
  expectMatNear(topOf(KM_GL_PROJECTION), kIdentity, 0);

  // Each entry point starts afresh after a reset, not only the getter.
  kmGLFreeAll();
  // A push on the fresh state followed by a pop must return to the identity.
  kmGLPushMatrix();
  kmGLTranslatef(0, 1, 0);
  kmGLPopMatrix();
  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);
  kmGLFreeAll();
  kmGLLoadIdentity();
  kmGLFreeAll();
  // Calling LoadIdentity or Pop first after a reset must still build the first-use state.
  kmGLPopMatrix();
  kmGLFreeAll();
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLTranslatef(0, 0, 9);
  expectMatNear(topOf(KM_GL_MODELVIEW), kIdentity, 0);
  // The mode set first after a reset takes effect: the translation lands on projection and
  // model-view stays the identity.
  expectMatNear(topOf(KM_GL_PROJECTION), glm::translate(kIdentity, glm::vec3(0, 0, 9)), 0);
}

TEST_F(MatrixStack, ModeConstants) {
  // These values match the OpenGL matrix-mode constants of the same names.
  EXPECT_EQ(KM_GL_MODELVIEW, 0x1700);
  EXPECT_EQ(KM_GL_PROJECTION, 0x1701);
  EXPECT_EQ(KM_GL_TEXTURE, 0x1702);
}

}  // namespace

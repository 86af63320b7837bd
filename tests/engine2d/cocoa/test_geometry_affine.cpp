// The 2-D affine transform: application to points and rectangles, the
// builders, inversion and the GL matrix slots.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cocoa/CCAffineTransform.h"
#include "support/TransformUtils.h"

using namespace engine2d;

namespace {

// Single-precision pi used for the rotation angles below; kPi / 2 is a quarter turn and kPi / 4 an
// eighth.
constexpr float kPi = 3.14159265358979f;

// Compares a point coordinate by coordinate; EXPECT_NEAR passes when the difference is at most
// tol, so a tol of 0 demands exact equality.
void expectNear(const CCPoint& actual, const CCPoint& expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// Compares all six matrix fields (a, b, c, d, tx, ty) with the same tolerance.
void expectNear(const CCAffineTransform& t, const CCAffineTransform& u, float tol = 1e-5f) {
  EXPECT_NEAR(t.a, u.a, tol);
  EXPECT_NEAR(t.b, u.b, tol);
  EXPECT_NEAR(t.c, u.c, tol);
  EXPECT_NEAR(t.d, u.d, tol);
  EXPECT_NEAR(t.tx, u.tx, tol);
  EXPECT_NEAR(t.ty, u.ty, tol);
}

// A few well-conditioned transforms: rotations, scales, shears, translations.
std::vector<CCAffineTransform> sampleTransforms() {
  // The fixed seed gives the same transforms on every run, so a failing sample can be reproduced.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> angle(-kPi, kPi);
  // Scales between 0.25 and 4 keep the determinant away from zero, which keeps inversion and
  // composition well conditioned.
  std::uniform_real_distribution<float> scale(0.25f, 4.0f);
  std::uniform_real_distribution<float> shift(-500.0f, 500.0f);
  // Four fixed samples: the identity, an axis scale with a translation, a shear with b = 0.5, and
  // a quarter turn with a translation.
  std::vector<CCAffineTransform> out = {
      CCAffineTransformIdentity,
      CCAffineTransformMake(2, 0, 0, 3, 10, -20),
      CCAffineTransformMake(1, 0.5f, 0, 1, 0, 0),
      CCAffineTransformMake(0, 1, -1, 0, 5, 5),
  };
  // Each random sample is built as scale, then rotate, then translate, giving 24 transforms in
  // all.
  for (int i = 0; i < 20; ++i) {
    CCAffineTransform t = CCAffineTransformMake(scale(rng), 0, 0, scale(rng), 0, 0);
    t = CCAffineTransformRotate(t, angle(rng));
    t = CCAffineTransformTranslate(t, shift(rng), shift(rng));
    out.push_back(t);
  }
  return out;
}

TEST(CCAffineTransform, IdentityConstantAndMakers) {
  const CCAffineTransform& i = CCAffineTransformIdentity;
  EXPECT_EQ(i.a, 1);
  EXPECT_EQ(i.b, 0);
  EXPECT_EQ(i.c, 0);
  EXPECT_EQ(i.d, 1);
  EXPECT_EQ(i.tx, 0);
  EXPECT_EQ(i.ty, 0);
  // The maker must equal the constant exactly, not just within rounding.
  expectNear(CCAffineTransformMakeIdentity(), i, 0);

  // Argument order fills a, b, c, d, tx, ty in that order.
  const CCAffineTransform t = __CCAffineTransformMake(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(t.a, 1);
  EXPECT_EQ(t.b, 2);
  EXPECT_EQ(t.c, 3);
  EXPECT_EQ(t.d, 4);
  EXPECT_EQ(t.tx, 5);
  EXPECT_EQ(t.ty, 6);
}

TEST(CCPointApplyAffineTransform, MapsByTheMatrixForm) {
  const struct {
    CCAffineTransform t;
    CCPoint p;
    CCPoint expected;
  } cases[] = {
      {CCAffineTransformIdentity, {3, 4}, {3, 4}},
      {CCAffineTransformMake(1, 0, 0, 1, 10, -5), {3, 4}, {13, -1}},
      {CCAffineTransformMake(2, 0, 0, 3, 0, 0), {3, 4}, {6, 12}},
      // a·x + c·y + tx, b·x + d·y + ty
      {CCAffineTransformMake(1, 2, 3, 4, 5, 6), {1, 1}, {9, 12}},
      {CCAffineTransformMake(0, 1, -1, 0, 0, 0), {1, 0}, {0, 1}},
  };
  // Both the underscored and the plain form must agree exactly; for example (1, 2, 3, 4, 5, 6) on
  // (1, 1) gives x = 1 + 3 + 5 = 9 and y = 2 + 4 + 6 = 12.
  for (const auto& c : cases) {
    expectNear(__CCPointApplyAffineTransform(c.p, c.t), c.expected, 0);
    expectNear(CCPointApplyAffineTransform(c.p, c.t), c.expected, 0);
  }
}

TEST(CCPointApplyAffineTransform, SumsInDoublePrecision) {
  // In float, 1e8 + 1 rounds back to 1e8 and the result would be 0.
  const CCAffineTransform t = CCAffineTransformMake(1, 0, 1, 1, -1e8f, 0);
  // x = 1·1e8 + 1·1 − 1e8, which is exactly 1 only when the terms are summed before rounding to
  // float.
  const CCPoint p = __CCPointApplyAffineTransform(CCPoint(1e8f, 1), t);
  EXPECT_EQ(p.x, 1.0f);
}

TEST(CCRectApplyAffineTransform, GivesTheBoundingBoxOfTheCorners) {
  // A quarter turn: (0, 0, 2, 1) becomes upright.
  const CCAffineTransform quarter = CCAffineTransformRotate(CCAffineTransformIdentity, kPi / 2);
  // The corners (0,0), (2,0), (0,1) and (2,1) turn to x in [−1, 0] and y in [0, 2], so the box is
  // origin (−1, 0), size 1 × 2.
  const CCRect turned = CCRectApplyAffineTransform(CCRect(0, 0, 2, 1), quarter);
  EXPECT_NEAR(turned.origin.x, -1, 1e-6f);
  EXPECT_NEAR(turned.origin.y, 0, 1e-6f);
  EXPECT_NEAR(turned.size.width, 1, 1e-6f);
  EXPECT_NEAR(turned.size.height, 2, 1e-6f);

  // An eighth turn of the unit square gives a diamond's box.
  const CCAffineTransform eighth = CCAffineTransformRotate(CCAffineTransformIdentity, kPi / 4);
  // Corner (0,1) lands at (−√0.5, √0.5) and (1,1) at (0, √2), so the box spans x from −√0.5 to
  // √0.5 and y from 0 to √2.
  const CCRect diamond = CCRectApplyAffineTransform(CCRect(0, 0, 1, 1), eighth);
  EXPECT_NEAR(diamond.origin.x, -std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(diamond.size.width, std::sqrt(2.0f), 1e-6f);
  EXPECT_NEAR(diamond.size.height, std::sqrt(2.0f), 1e-6f);

  // A mirror keeps the size positive.
  const CCRect mirrored =
      CCRectApplyAffineTransform(CCRect(1, 1, 4, 2), CCAffineTransformMake(-1, 0, 0, 1, 0, 0));
  // x from 1 to 5 mirrors to −1 to −5, so the box starts at −5 and is still 4 wide.
  EXPECT_FLOAT_EQ(mirrored.origin.x, -5);
  EXPECT_FLOAT_EQ(mirrored.origin.y, 1);
  EXPECT_FLOAT_EQ(mirrored.size.width, 4);
  EXPECT_FLOAT_EQ(mirrored.size.height, 2);
}

TEST(CCAffineTransformBuilders, TranslateAndRotateActBeforeTheTransform) {
  const CCPoint points[] = {{0, 0}, {1, 0}, {-3, 7}, {120, -45}};
  for (const CCAffineTransform& t : sampleTransforms()) {
    // The builders must put their step in front of t: moving by (7, −3) then applying t, and
    // turning by 0.3 radians about the origin then applying t.
    const CCAffineTransform moved = CCAffineTransformTranslate(t, 7, -3);
    const CCAffineTransform turned = CCAffineTransformRotate(t, 0.3f);
    for (const CCPoint& p : points) {
      expectNear(__CCPointApplyAffineTransform(p, moved),
                 __CCPointApplyAffineTransform(p + CCPoint(7, -3), t), 1e-2f);
      expectNear(__CCPointApplyAffineTransform(p, turned),
                 __CCPointApplyAffineTransform(p.rotateByAngle(CCPointZero, 0.3f), t), 1e-2f);
    }
  }
}

// Concat(t1, t2) must map a point as t1 first and then t2; the loop checks each of the 23
// neighbouring pairs.
TEST(CCAffineTransformConcat, AppliesTheFirstThenTheSecond) {
  const auto samples = sampleTransforms();
  const CCPoint p(3, -2);
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const CCAffineTransform& t1 = samples[i];
    const CCAffineTransform& t2 = samples[i + 1];
    const CCPoint viaBoth = __CCPointApplyAffineTransform(__CCPointApplyAffineTransform(p, t1), t2);
    const CCPoint viaConcat = __CCPointApplyAffineTransform(p, CCAffineTransformConcat(t1, t2));
    // Relative tolerance: it grows with the size of the result, with a floor of 1e-4 for small
    // results.
    const float tol = 1e-4f * std::max(1.0f, std::fabs(viaBoth.x) + std::fabs(viaBoth.y));
    expectNear(viaConcat, viaBoth, tol);
  }
  // Translation then scale: the translation is scaled too.
  const CCAffineTransform ts = CCAffineTransformConcat(CCAffineTransformMake(1, 0, 0, 1, 1, 2),
                                                       CCAffineTransformMake(2, 0, 0, 3, 0, 0));
  // The translation (1, 2) is scaled by (2, 3), giving tx = 2 and ty = 6.
  expectNear(ts, CCAffineTransformMake(2, 0, 0, 3, 2, 6), 0);
}

TEST(CCAffineTransformInvert, ConcatWithTheInverseIsTheIdentity) {
  for (const CCAffineTransform& t : sampleTransforms()) {
    const CCAffineTransform inv = CCAffineTransformInvert(t);
    // Both orders of composing with the inverse must give the identity.
    expectNear(CCAffineTransformConcat(t, inv), CCAffineTransformIdentity, 1e-3f);
    expectNear(CCAffineTransformConcat(inv, t), CCAffineTransformIdentity, 1e-3f);
  }
  // Inverse of scale (2, 4) with shift (6, 8): a = 1/2, d = 1/4, tx = −6/2 = −3, ty = −8/4 = −2,
  // all exact in float, hence tolerance 0.
  expectNear(CCAffineTransformInvert(CCAffineTransformMake(2, 0, 0, 4, 6, 8)),
             CCAffineTransformMake(0.5f, 0, 0, 0.25f, -3, -2), 0);
}

TEST(CCAffineTransformInvert, SingularTransformGivesNonFiniteValues) {
  // The determinant is 1·4 − 2·2 = 0; the test only asks that the result is not finite.
  const CCAffineTransform inv = CCAffineTransformInvert(CCAffineTransformMake(1, 2, 2, 4, 0, 0));
  EXPECT_FALSE(std::isfinite(inv.a));
}

TEST(CGAffineToGL, FillsTheColumnMajorSlots) {
  const CCAffineTransform t = CCAffineTransformMake(1, 2, 3, 4, 5, 6);
  // A full 4 × 4 matrix of 16 floats.
  float m[16];
  for (float& v : m) {
    v = 99;  // every slot is written
  }
  CGAffineToGL(&t, m);
  // Column-major: column 0 is (a, b, 0, 0), column 1 is (c, d, 0, 0), column 2 is the untouched z
  // axis, column 3 is (tx, ty, 0, 1).
  const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(m[i], expected[i]) << "slot " << i;
  }

  CCAffineTransform back = CCAffineTransformIdentity;
  // Reading the same slots back must restore the transform exactly.
  GLToCGAffine(m, &back);
  expectNear(back, t, 0);
}

}  // namespace

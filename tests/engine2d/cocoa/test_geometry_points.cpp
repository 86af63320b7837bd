// The free point functions: lengths, normalising, clamping, interpolation,
// rotation and line intersection.

#include <gtest/gtest.h>

#include <cmath>

#include "support/CCPointExtension.h"

using namespace engine2d;

namespace {

// Single-precision pi for the expected angles.
constexpr float kPi = 3.14159265358979f;

TEST(PointFunctions, LengthDistanceAndAngle) {
  EXPECT_FLOAT_EQ(ccpLength(CCPoint(3, 4)), 5);
  EXPECT_FLOAT_EQ(ccpLength(CCPointZero), 0);
  EXPECT_FLOAT_EQ(ccpDistance(CCPoint(1, 1), CCPoint(4, 5)), 5);
  EXPECT_FLOAT_EQ(ccpDistance(CCPoint(4, 5), CCPoint(1, 1)), 5);
  // The expected angles show an atan2-style result in (−π, π]: (0, 2) gives π/2, (−1, 0) gives π,
  // and (1, −1) gives −π/4.
  EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(0, 2)), kPi / 2);
  EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(-1, 0)), kPi);
  EXPECT_FLOAT_EQ(ccpToAngle(CCPoint(1, -1)), -kPi / 4);
}

// A zero-length vector normalises to (1, 0) instead of dividing by zero.
TEST(PointFunctions, NormalizeTurnsZeroIntoUnitX) {
  const struct {
    CCPoint in;
    CCPoint out;
  } cases[] = {
      {{0, 0}, {1, 0}},
      {{3, 4}, {0.6f, 0.8f}},
      {{0, -7}, {0, -1}},
      {{1e-30f, 0}, {1, 0}},  // squares underflow: the length is 0
  };
  for (const auto& c : cases) {
    const CCPoint n = ccpNormalize(c.in);
    // EXPECT_FLOAT_EQ allows a few units in the last place, so 3/5 and 4/5 need not be exact.
    EXPECT_FLOAT_EQ(n.x, c.out.x);
    EXPECT_FLOAT_EQ(n.y, c.out.y);
  }
}

// clampf orders the bounds first, so (−3, 10, 0) clamps to 0 and (12, 10, 0) clamps to 10, just as
// with (0, 10).
TEST(PointFunctions, ClampfOrdersSwappedBounds) {
  const struct {
    float value, lo, hi, expected;
  } cases[] = {
      {5, 10, 0, 5},  {-1, 0, 10, 0},  {10, 0, 10, 10}, {0, 0, 10, 0},       {11, 0, 10, 10},
      {-3, 10, 0, 0}, {12, 10, 0, 10}, {5, 5, 5, 5},    {4.5f, 0, 10, 4.5f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clampf(c.value, c.lo, c.hi), c.expected)
        << "clampf(" << c.value << ", " << c.lo << ", " << c.hi << ")";
  }
}

TEST(PointFunctions, ClampIsPerCoordinate) {
  // Each coordinate is clamped on its own: x = −1 rises to 0 and y = 2 falls to 1.
  const CCPoint p = ccpClamp(CCPoint(-1, 2), CCPointZero, CCPoint(1, 1));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1);
  // Swapped bounds per coordinate still give the range [0, 1], so the point is unchanged.
  const CCPoint q = ccpClamp(CCPoint(0.5f, 0.25f), CCPoint(1, 1), CCPointZero);
  EXPECT_EQ(q.x, 0.5f);
  EXPECT_EQ(q.y, 0.25f);
}

TEST(PointFunctions, LerpAndRotate) {
  const CCPoint a(0, 10);
  const CCPoint b(10, 20);
  EXPECT_TRUE(ccpLerp(a, b, 0).equals(a));
  EXPECT_TRUE(ccpLerp(a, b, 1).equals(b));
  EXPECT_TRUE(ccpLerp(a, b, 0.25f).equals(CCPoint(2.5f, 12.5f)));
  // t is not limited to [0, 1]: t = 2 extrapolates to a + 2(b − a) = (20, 30).
  EXPECT_TRUE(ccpLerp(a, b, 2).equals(CCPoint(20, 30)));

  // The offset from the pivot, (1, 0), turns to (0, 1); adding the pivot back gives (1, 2).
  const CCPoint r = ccpRotateByAngle(CCPoint(2, 1), CCPoint(1, 1), kPi / 2);
  EXPECT_NEAR(r.x, 1, 1e-6f);
  EXPECT_NEAR(r.y, 2, 1e-6f);
}

TEST(LineIntersect, DegenerateLineReturnsFalseAndLeavesResultsAlone) {
  const CCPoint A(1, 1), C(0, 0), D(5, 5);
  float s = 42, t = 43;
  // A line given by two equal points makes either call fail, and s and t must keep 42 and 43.
  EXPECT_FALSE(ccpLineIntersect(A, A, C, D, &s, &t));
  EXPECT_FALSE(ccpLineIntersect(C, D, A, A, &s, &t));
  EXPECT_EQ(s, 42);
  EXPECT_EQ(t, 43);
}

// s is measured along A→B and t along C→D, each point being A + (B − A)·s; s = 3 in the second
// case shows whole lines are intersected, not segments.
TEST(LineIntersect, Cases) {
  const struct {
    const char* name;
    CCPoint A, B, C, D;
    bool hit;
    float s, t;
  } cases[] = {
      {"crossing at the middles", {0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5f, 0.5f},
      {"crossing outside segment A-B", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3, 0.5f},
      {"crossing at the ends", {0, 0}, {4, 4}, {4, 4}, {8, 0}, true, 1, 0},
      {"parallel distinct", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, 0, 0},
      // Collinear lines: unscaled s and t (both 0 here) and true.
      {"same line", {0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float s = -1, t = -1;
    EXPECT_EQ(ccpLineIntersect(c.A, c.B, c.C, c.D, &s, &t), c.hit);
    if (c.hit) {
      EXPECT_FLOAT_EQ(s, c.s);
      EXPECT_FLOAT_EQ(t, c.t);
      // Skipped for the same-line case, where s = t = 0 names A and C, which are not one common
      // point.
      if (c.s != 0 || c.t != 0) {
        // The point found on both lines is the same.
        const CCPoint onAB = c.A + (c.B - c.A) * s;
        const CCPoint onCD = c.C + (c.D - c.C) * t;
        EXPECT_NEAR(onAB.x, onCD.x, 1e-5f);
        EXPECT_NEAR(onAB.y, onCD.y, 1e-5f);
      }
    }
  }
}

TEST(LineIntersect, NullOutputsAreAllowed) {
  // Null output pointers are accepted and the result is still reported.
  EXPECT_TRUE(ccpLineIntersect(CCPoint(0, 0), CCPoint(2, 0), CCPoint(1, -1), CCPoint(1, 1), nullptr,
                               nullptr));
}

}  // namespace

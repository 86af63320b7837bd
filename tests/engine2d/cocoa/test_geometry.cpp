// Points, sizes and rectangles: tolerance equality, edge-inclusive hit tests,
// angles and the brace string forms.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"

using namespace engine2d;

namespace {

// Checks the geometry value types against tables of fixed cases. It covers equality within a
// tolerance just under FLT_EPSILON, hit and overlap tests that count edges as inside, point
// arithmetic, angles and rotation, and parsing of the brace string forms. Most tests loop over a
// case table under SCOPED_TRACE so that a failure names its case. kPi is a float constant for the
// expected angles, which are compared with EXPECT_NEAR.
constexpr float kPi = 3.14159265358979f;

struct EqualityCase {
  const char* name;
  CCPoint a;
  CCPoint b;
  bool equal;
};

TEST(CCPointEquals, ToleranceIsStrictlyBelowFltEpsilon) {
  // 2^-23 is FLT_EPSILON, so this is the next float above 1. A difference of exactly epsilon must
  // count as unequal, while 1e-7, below epsilon, counts as equal.
  const float onePlusEps = 1.0f + std::ldexp(1.0f, -23);
  const EqualityCase cases[] = {
      {"same", {3, 4}, {3, 4}, true},
      {"tiny x difference", {0, 0}, {1e-7f, 0}, true},
      {"tiny y difference", {0, 0}, {0, -1e-7f}, true},
      {"above epsilon", {0, 0}, {2e-7f, 0}, false},
      {"exactly epsilon apart", {1, 1}, {onePlusEps, 1}, false},
      {"exactly epsilon apart in y", {1, 1}, {1, onePlusEps}, false},
      {"clearly different", {1, 2}, {2, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.equals(c.b), c.equal);
    // Equality must hold the same both ways round.
    EXPECT_EQ(c.b.equals(c.a), c.equal);
  }
}

TEST(CCSizeAndRectEquals, UseTheSameToleranceOnEveryValue) {
  EXPECT_TRUE(CCSize(5, 6).equals(CCSize(5 + 1e-7f, 6)));
  EXPECT_FALSE(CCSize(0, 0).equals(CCSize(0, 2e-7f)));
  EXPECT_TRUE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4)));
  // Differences of either sign within the tolerance still compare equal.
  EXPECT_TRUE(CCRect(0, 0, 0, 0).equals(CCRect(1e-7f, 0, 0, -1e-7f)));
  // Each of the four values is compared on its own.
  EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1.001f, 2, 3, 4)));
  EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2.001f, 3, 4)));
  EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3.001f, 4)));
  EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4.001f)));
}

// A 10 by 10 rectangle at the origin contains points on its corners and on all four edges. Points
// 0.001 past any edge are outside.
TEST(CCRect, ContainsPointIncludesAllFourEdges) {
  const CCRect r(0, 0, 10, 10);
  const struct {
    CCPoint p;
    bool inside;
  } cases[] = {
      {{0, 0}, true},        {{10, 10}, true},      {{10, 0}, true},
      {{0, 10}, true},       {{5, 5}, true},        {{10.001f, 5}, false},
      {{-0.001f, 5}, false}, {{5, 10.001f}, false}, {{5, -0.001f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
    EXPECT_EQ(r.containsPoint(c.p), c.inside);
  }
}

TEST(CCRect, ContainsPointWithOffsetOrigin) {
  // Origin (-5,20) with size (10,4) covers x from -5 to 5 and y from 20 to 24.
  const CCRect r(-5, 20, 10, 4);
  EXPECT_TRUE(r.containsPoint(CCPoint(-5, 24)));
  EXPECT_TRUE(r.containsPoint(CCPoint(5, 20)));
  EXPECT_FALSE(r.containsPoint(CCPoint(0, 19.9f)));
  EXPECT_FALSE(r.containsPoint(CCPoint(5.1f, 22)));
}

// Rectangles that share only an edge or a corner count as intersecting, while any gap, even 0.5,
// does not. Each case is checked both ways round.
TEST(CCRect, IntersectsRectCountsTouchingAsIntersecting) {
  const CCRect r(0, 0, 10, 10);
  const struct {
    const char* name;
    CCRect other;
    bool hit;
  } cases[] = {
      {"touching corner", {10, 10, 5, 5}, true},     {"touching right edge", {10, 0, 5, 5}, true},
      {"touching bottom edge", {0, -5, 5, 5}, true}, {"gap on the right", {10.5f, 0, 5, 5}, false},
      {"gap on the left", {-6, 0, 5, 5}, false},     {"gap above", {0, 10.5f, 5, 5}, false},
      {"gap below", {0, -6, 5, 5}, false},           {"inside", {2, 2, 1, 1}, true},
      {"enclosing", {-5, -5, 30, 30}, true},         {"overlapping", {5, 5, 10, 10}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.intersectsRect(c.other), c.hit);
    EXPECT_EQ(c.other.intersectsRect(r), c.hit);
  }
}

TEST(CCRect, EdgesAndMidpoints) {
  // maxY = 3 + -4 = -1 and midY = 3 + -4/2 = 1, so a negative height is used as is.
  const CCRect r(2, 3, 10, -4);  // negative heights are kept as given
  EXPECT_FLOAT_EQ(r.getMinX(), 2);
  EXPECT_FLOAT_EQ(r.getMaxX(), 12);
  EXPECT_FLOAT_EQ(r.getMidX(), 7);
  EXPECT_FLOAT_EQ(r.getMinY(), 3);
  EXPECT_FLOAT_EQ(r.getMaxY(), -1);
  EXPECT_FLOAT_EQ(r.getMidY(), 1);
  EXPECT_FLOAT_EQ(r.size.height, -4);
}

TEST(CCRect, SetRectAndDefaults) {
  CCRect r;
  EXPECT_TRUE(r.equals(CCRectZero));
  r.setRect(1, 2, 3, 4);
  EXPECT_EQ(r.origin.x, 1);
  EXPECT_EQ(r.origin.y, 2);
  EXPECT_EQ(r.size.width, 3);
  EXPECT_EQ(r.size.height, 4);
  EXPECT_TRUE(CCPointZero.equals(CCPoint()));
  EXPECT_TRUE(CCSizeZero.equals(CCSize()));
}

TEST(CCPoint, ArithmeticIsComponentwise) {
  const CCPoint a(1, 2);
  const CCPoint b(4, -3);
  EXPECT_TRUE((a + b).equals(CCPoint(5, -1)));
  EXPECT_TRUE((a - b).equals(CCPoint(-3, 5)));
  EXPECT_TRUE((-a).equals(CCPoint(-1, -2)));
  EXPECT_TRUE((a * 3).equals(CCPoint(3, 6)));
  EXPECT_TRUE((b / 2).equals(CCPoint(2, -1.5f)));

  // Division by zero follows float rules: 1/0 and 2/0 give +inf, and 0/0 gives NaN.
  const CCPoint inf = a / 0.0f;
  EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
  EXPECT_TRUE(std::isinf(inf.y) && inf.y > 0);
  EXPECT_TRUE(std::isnan((CCPointZero / 0.0f).x));

  CCPoint p;
  p.setPoint(7, 8);
  EXPECT_TRUE(p.equals(CCPoint(7, 8)));
}

TEST(CCPointAndSize, ConvertIntoEachOther) {
  const CCPoint p(CCSize(3, 4));
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 4);
  const CCSize s(CCPoint(5, -6));
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, -6);

  CCSize t;
  t.setSize(1, 2);
  EXPECT_TRUE((t + CCSize(1, 1)).equals(CCSize(2, 3)));
  EXPECT_TRUE((t - CCSize(1, 1)).equals(CCSize(0, 1)));
}

// The angle is positive when turning counterclockwise from this vector to the argument. A zero
// vector acts as (1,0), so (0,0) to (0,1) gives +pi/2 and two zero vectors give 0.
TEST(CCPoint, GetAngleIsSignedAndTreatsZeroAsUnitX) {
  const struct {
    const char* name;
    CCPoint from;
    CCPoint to;
    float angle;
  } cases[] = {
      {"x to y", {1, 0}, {0, 1}, kPi / 2},
      {"y to x", {0, 1}, {1, 0}, -kPi / 2},
      {"lengths do not matter", {5, 0}, {0, 0.25f}, kPi / 2},
      {"same direction", {2, 2}, {3, 3}, 0},
      {"opposite", {1, 0}, {-1, 0}, kPi},
      {"zero vector counts as x (from)", {0, 0}, {0, 1}, kPi / 2},
      {"zero vector counts as x (to)", {0, 3}, {0, 0}, -kPi / 2},
      {"both zero", {0, 0}, {0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.from.getAngle(c.to), c.angle, 1e-6f);
  }
}

TEST(CCPoint, GetAngleSnapsTinyAnglesToZero) {
  // Nearly parallel vectors give exactly 0, not a residue of rounding.
  EXPECT_EQ(CCPoint(1, 0).getAngle(CCPoint(1, 1e-8f)), 0.0f);
  // A 1e-3 slope still gives a nonzero angle.
  EXPECT_NE(CCPoint(1, 0).getAngle(CCPoint(1, 1e-3f)), 0.0f);
}

// Rotation is counterclockwise about the pivot: (2,1) about (1,1) by pi lands on (0,1), and a
// point on its pivot stays put.
TEST(CCPoint, RotateByAngleTurnsCounterClockwiseAboutThePivot) {
  const struct {
    CCPoint p;
    CCPoint pivot;
    float angle;
    CCPoint expected;
  } cases[] = {
      {{1, 0}, {0, 0}, kPi / 2, {0, 1}},
      {{2, 1}, {1, 1}, kPi, {0, 1}},
      {{3, 5}, {3, 5}, 1.0f, {3, 5}},
      {{1, 0}, {0, 0}, -kPi / 2, {0, -1}},
  };
  for (const auto& c : cases) {
    const CCPoint r = c.p.rotateByAngle(c.pivot, c.angle);
    EXPECT_NEAR(r.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-6f);
  }
}

// --- string forms ---

struct PointStringCase {
  const char* text;
  CCPoint expected;
};

// Only a {a,b} form with exactly two pieces is read, from the first brace on. Fields go through
// atof, so a non-number gives 0 for that field. A wrong count of pieces, a missing or extra brace,
// or empty or null text gives (0,0).
TEST(CCPointFromString, ReadsTheBraceFormAndFallsBackToZero) {
  const PointStringCase cases[] = {
      {"{3.5,-2}", {3.5f, -2}},
      {"x{1,2}y", {1, 2}},
      {"{ 4 , 5}", {4, 5}},    // atof skips leading
                               // white space
      {"{1,2}{7,8}", {1, 2}},  // only the first form counts
      {"{a,2}", {0, 2}},       // a non-number reads as 0
      {"{1,2,3}", {0, 0}},
      {"{1,}", {0, 0}},
      {"{,1}", {0, 0}},
      {"{}", {0, 0}},
      {"{,}", {0, 0}},
      {"1,2", {0, 0}},
      {"}1,2{", {0, 0}},
      {"{1,2", {0, 0}},
      {"{{1,2}", {0, 0}},
      {"", {0, 0}},
      {nullptr, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    const CCPoint p = CCPointFromString(c.text);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// Sizes use the same brace form, and any bad text yields CCSizeZero.
TEST(CCSizeFromString, ReadsTheBraceFormAndFallsBackToZero) {
  const CCSize s = CCSizeFromString("{64,-32.25}");
  EXPECT_EQ(s.width, 64);
  EXPECT_EQ(s.height, -32.25f);
  const char* bad[] = {"{64}", "{1,2,3}", "64,32", nullptr, "{}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text ? text : "(null)");
    EXPECT_TRUE(CCSizeFromString(text).equals(CCSizeZero));
  }
}

// parts is emptied when braces are found but the pieces are wrong. It is left untouched when no
// brace form is found, as its size of 1 after "no braces" shows.
TEST(SplitWithForm, EmptiesThePartsOnlyForBadPieces) {
  std::vector<std::string> parts = {"stale"};
  EXPECT_TRUE(splitWithForm("{ab,cd}", parts));
  EXPECT_EQ(parts, (std::vector<std::string>{"ab", "cd"}));

  parts = {"stale"};
  EXPECT_FALSE(splitWithForm("{1,2,3}", parts));
  EXPECT_TRUE(parts.empty());

  parts = {"stale"};
  EXPECT_FALSE(splitWithForm("no braces", parts));
  EXPECT_EQ(parts.size(), 1u);
  EXPECT_FALSE(splitWithForm(nullptr, parts));
  EXPECT_FALSE(splitWithForm("", parts));
}

struct RectStringCase {
  const char* text;
  CCRect expected;
};

// A rectangle is read as {{x,y},{w,h}}, and text around it or spaces inside are tolerated. A
// missing brace or comma, a bad inner form, or empty or null text gives the zero rectangle.
TEST(CCRectFromString, ReadsNestedFormsAndFallsBackToZero) {
  const RectStringCase cases[] = {
      {"{{1,2},{3,4}}", {1, 2, 3, 4}},
      {"{{-1.5,2.25},{300,0.5}}", {-1.5f, 2.25f, 300, 0.5f}},
      {"rect: {{1, 2}, {3, 4}} end", {1, 2, 3, 4}},
      {"{{1,2},{3,4}", {0, 0, 0, 0}},     // one closing brace short
      {"{{1,2}{3,4}}", {0, 0, 0, 0}},     // no comma between the forms
      {"{{1,2,5},{3,4}}", {0, 0, 0, 0}},  // bad point
      {"{{1,2},{3}}", {0, 0, 0, 0}},      // bad size
      {"{1,2,3,4}", {0, 0, 0, 0}},
      {"}}}{", {0, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {nullptr, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    const CCRect r = CCRectFromString(c.text);
    EXPECT_EQ(r.origin.x, c.expected.origin.x);
    EXPECT_EQ(r.origin.y, c.expected.origin.y);
    EXPECT_EQ(r.size.width, c.expected.size.width);
    EXPECT_EQ(r.size.height, c.expected.size.height);
  }
}

}  // namespace

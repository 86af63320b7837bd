// Ease actions: every curve against its formula, the exact ends, copies,
// reverses, and an eased move run by the director's frames.

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"

using namespace engine2d;
using namespace actions_test;

namespace {

// Fixture for the curve tests: eased() wraps a fresh one-second Probe in the ease that make
// builds, drives the ease with update(t) alone, and returns the last time the probe recorded, so a
// curve value can be read without running any frames.
class EaseTest : public SceneTest {
 protected:
  // The time an ease hands its inner action for its own time t.
  float eased(const std::function<CCActionInterval*(CCActionInterval*)>& make, float t) {
    Probe* inner = Probe::create(1.0f, &rec, "inner");
    CCActionInterval* ease = make(inner);
    // No startWithTarget is called, so only the ease's mapping of t to the inner time is
    // exercised.
    ease->update(t);
    return inner->lastT;
  }
};

// The curves written out in double precision.
constexpr double kPi = 3.14159265358979323846;

// Reference bounce: four parabolas with the same factor 7.5625, each shifted to the centre of its
// arc and raised to its floor. Example: t = 0.5 lies between 1/2.75 and 2/2.75, so t becomes 0.5 -
// 1.5/2.75 = -0.04545 and the value is 7.5625 x 0.002066 + 0.75 = 0.765625, the BounceOut landmark
// below; t = 1 gives 0.015625 + 0.984375 = 1.
double bounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

// Elastic in with period p: the two ends are returned as they are; between them u = t - 1 runs
// from -1 to 0, so the amplitude 2^(10u) grows from 2^-10 to 1 while the sine swings with period
// p.
double elasticIn(double t, double p) {
  if (t == 0 || t == 1) return t;
  const double u = t - 1;
  return -std::pow(2, 10 * u) * std::sin((u - p / 4) * 2 * kPi / p);
}

// The mirror of elasticIn: the amplitude 2^(-10t) decays and the wave is centred on 1, so the
// value settles towards 1.
double elasticOut(double t, double p) {
  if (t == 0 || t == 1) return t;
  return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}

// Both halves in one formula: u = 2t - 1 spans -1..1; below 0 it is half an elastic in, from 0 up
// half an elastic out lifted to 1. At t = 0.5, u is 0 and the wave is sin(-pi/2) = -1, so the
// value is -0.5 + 1 = 0.5.
double elasticInOut(double t, double p) {
  if (t == 0 || t == 1) return t;
  const double u = 2 * t - 1;
  const double wave = std::sin((u - p / 4) * 2 * kPi / p);
  return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : std::pow(2, -10 * u) * wave * 0.5 + 1;
}

// One row of the curve table: the label used in failure messages, a factory that wraps an inner
// action in the ease under test, and the double-precision formula that ease should follow.
struct Curve {
  const char* name;
  std::function<CCActionInterval*(CCActionInterval*)> make;
  std::function<double(double)> f;
};

// Built once, on the first call, and shared by every test that loops over the curves; the rows run
// from the plain ease, whose formula is t itself, to the back curves.
const std::vector<Curve>& curves() {
  static const std::vector<Curve> all = {
      {"ActionEase", [](CCActionInterval* a) { return CCActionEase::create(a); },
       [](double t) { return t; }},
      {"EaseIn2", [](CCActionInterval* a) { return CCEaseIn::create(a, 2); },
       [](double t) { return t * t; }},
      {"EaseIn3", [](CCActionInterval* a) { return CCEaseIn::create(a, 3); },
       [](double t) { return t * t * t; }},
      {"EaseOut2", [](CCActionInterval* a) { return CCEaseOut::create(a, 2); },
       [](double t) { return std::sqrt(t); }},
      {"EaseInOut2", [](CCActionInterval* a) { return CCEaseInOut::create(a, 2); },
       [](double t) {
         // u = 2t puts each half of the time on 0..1 of the curve: below 1 the first half rises as
         // 0.5u^2, the second half mirrors it so it ends at 1; t = 0.25 gives u = 0.5 and 0.125.
         const double u = 2 * t;
         return u < 1 ? 0.5 * u * u : 1 - 0.5 * (2 - u) * (2 - u);
       }},
      {"EaseInOut3", [](CCActionInterval* a) { return CCEaseInOut::create(a, 3); },
       [](double t) {
         const double u = 2 * t;
         // The same split with cubes: t = 0.25 gives 0.5 x 0.125 = 0.0625.
         return u < 1 ? 0.5 * u * u * u : 1 - 0.5 * std::pow(2 - u, 3);
       }},
      // Ends at 1: the curve proper would stop at 0.999.
      {"ExponentialIn", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
       [](double t) { return t == 0   ? 0.0
                             : t == 1 ? 1.0
                                      : std::pow(2, 10 * (t - 1)) - 0.001; }},
      {"ExponentialOut", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
       [](double t) { return t == 1 ? 1.0 : 1 - std::pow(2, -10 * t); }},
      {"SineIn", [](CCActionInterval* a) { return CCEaseSineIn::create(a); },
       [](double t) { return 1 - std::cos(t * kPi / 2); }},
      {"SineOut", [](CCActionInterval* a) { return CCEaseSineOut::create(a); },
       [](double t) { return std::sin(t * kPi / 2); }},
      {"ElasticIn", [](CCActionInterval* a) { return CCEaseElasticIn::create(a, 0.3f); },
       [](double t) { return elasticIn(t, 0.3); }},
      {"ElasticOut", [](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.3f); },
       [](double t) { return elasticOut(t, 0.3); }},
      {"ElasticInOut", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a, 0.3f); },
       [](double t) { return elasticInOut(t, 0.3); }},
      // A period of 0 becomes 0.3 x 1.5.
      {"ElasticInOutZero", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a, 0); },
       [](double t) { return elasticInOut(t, 0.45); }},
      {"BounceIn", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); },
       [](double t) { return 1 - bounce(1 - t); }},
      {"BounceOut", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); },
       [](double t) { return bounce(t); }},
      {"BounceInOut", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); },
       [](double t) {
         // The bounce-in curve squeezed into the first half and the bounce-out curve into the
         // second, each scaled by 0.5; t = 0.25 gives (1 - bounce(0.5)) x 0.5 = 0.1171875.
         return t < 0.5 ? (1 - bounce(1 - 2 * t)) * 0.5 : bounce(2 * t - 1) * 0.5 + 0.5;
       }},
      {"BackIn", [](CCActionInterval* a) { return CCEaseBackIn::create(a); },
       [](double t) { return t * t * (2.70158 * t - 1.70158); }},
      {"BackOut", [](CCActionInterval* a) { return CCEaseBackOut::create(a); },
       [](double t) {
         // u = t - 1 counts back from the end; at t = 0.5, u = -0.5 gives 0.25 x (-1.35079 +
         // 1.70158) + 1 = 1.0876975, beyond 1, the BackOut landmark below.
         const double u = t - 1;
         return u * u * (2.70158 * u + 1.70158) + 1;
       }},
      {"BackInOut", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); },
       [](double t) {
         // The in-out overshoot is the back constant times 1.525, about 2.5949, used by both
         // halves.
         const double s = 1.70158 * 1.525;
         double u = 2 * t;
         if (u < 1) return u * u * ((s + 1) * u - s) * 0.5;
         u -= 2;
         return u * u * ((s + 1) * u + s) * 0.5 + 1;
       }},
  };
  return all;
}

// Five sample times per curve; the 2e-6 margin allows for the engine computing in float while the
// reference works in double.
TEST_F(EaseTest, EveryCurveFollowsItsFormula) {
  for (const Curve& c : curves()) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      EXPECT_NEAR(c.f(t), eased(c.make, t), 2e-6) << c.name << " at " << t;
    }
  }
}

// Exact equality, not a margin: every curve, the overshooting ones included, must hand the inner
// action exactly 0 at the start and exactly 1 at the end.
TEST_F(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (const Curve& c : curves()) {
    EXPECT_EQ(0.0f, eased(c.make, 0.0f)) << c.name;
    EXPECT_EQ(1.0f, eased(c.make, 1.0f)) << c.name;
  }
}

// Chosen values checked against hand-worked numbers; a tolerance of 0 demands the exact float,
// e.g. EaseIn2 at 0.5 is 0.5^2 = 0.25 and EaseOut2 at 0.25 is sqrt(0.25) = 0.5.
TEST_F(EaseTest, LandmarksOfTheCurves) {
  struct Case {
    const char* name;
    float t;
    float value;
    float tolerance;
  };
  const Case cases[] = {
      {"EaseIn2", 0.5f, 0.25f, 0},
      {"EaseOut2", 0.25f, 0.5f, 0},
      {"EaseInOut2", 0.5f, 0.5f, 0},
      {"ExponentialIn", 0.5f, 0.03125f - 0.001f, 1e-7f},
      {"ExponentialOut", 0.5f, 0.96875f, 1e-7f},
      {"SineOut", 0.5f, 0.70710677f, 1e-7f},
      // The back curves go below 0 and beyond 1 on the way.
      {"BackIn", 0.5f, -0.0876975f, 1e-6f},
      {"BackOut", 0.5f, 1.0876975f, 1e-6f},
      {"BounceOut", 0.5f, 0.765625f, 1e-6f},
      // bounceTime(0) x 0.5 + 0.5, the second branch.
      {"BounceInOut", 0.5f, 0.5f, 0},
  };
  // Each case is matched to its curve by name; a case whose name is not in the table checks
  // nothing.
  for (const Case& c : cases) {
    for (const Curve& curve : curves()) {
      if (std::string(curve.name) != c.name) continue;
      EXPECT_NEAR(c.value, eased(curve.make, c.t), c.tolerance) << c.name;
    }
  }
}

// A period of 0 stays 0 until the first update away from the ends: update(0) leaves it,
// update(0.5) stores 0.3 x 1.5, and a copy made after that carries the stored value.
TEST_F(EaseTest, ElasticInOutWithoutAPeriodStoresTheDefaultAtItsFirstStep) {
  CCEaseElasticInOut* ease = CCEaseElasticInOut::create(CCMoveBy::create(1, CCPoint(1, 0)), 0);
  EXPECT_EQ(0.0f, ease->getPeriod());
  ease->update(0.0f);
  EXPECT_EQ(0.0f, ease->getPeriod());
  ease->update(0.5f);
  EXPECT_EQ(0.3f * 1.5f, ease->getPeriod());
  // 0.3f x 1.5f rounds in float to 0.45000002, not the decimal 0.45.
  EXPECT_FLOAT_EQ(0.45000002f, ease->getPeriod());
  CCEaseElasticInOut* copy = static_cast<CCEaseElasticInOut*>(ease->copy()->autorelease());
  EXPECT_EQ(0.3f * 1.5f, copy->getPeriod());
}

// A fresh node per curve; 61 frames of the default length take the move from time 0 to exactly 1,
// so even the overshooting curves must land on (420, 10) and leave no running action.
TEST_F(EaseTest, EasedMovesReachTheirTargetExactly) {
  for (const Curve& c : curves()) {
    CCNode* node = runningNode();
    node->setPosition(CCPoint(20, 0));
    node->runAction(c.make(CCMoveTo::create(1.0f, CCPoint(420, 10))));
    frames(61);
    EXPECT_EQ(420.0f, node->getPositionX()) << c.name;
    EXPECT_EQ(10.0f, node->getPositionY()) << c.name;
    EXPECT_EQ(0u, node->numberOfRunningActions()) << c.name;
  }
}

// runAction starts the inner probe at once, before any frame. With 0.125 s frames the first is
// time 0, so after three the ease is 0.25 s into 0.5 s, t = 0.5, which rate 2 maps to 0.25; two
// more frames reach the end, and the probe is stopped and freed in frame 5.
TEST_F(EaseTest, TheEaseStartsStopsAndTimesItsInnerAction) {
  CCNode* node = runningNode();
  CCEaseIn* ease = CCEaseIn::create(Probe::create(0.5f, &rec, "P"), 2);
  EXPECT_FLOAT_EQ(0.5f, ease->getDuration());
  node->runAction(ease);
  EXPECT_EQ(1, rec.count("P.start"));
  frames(3, 0.125);  // t = 0.5
  EXPECT_FLOAT_EQ(0.25f, rec.updatesOf("P").back());
  frames(2, 0.125);
  EXPECT_EQ(1.0f, rec.updatesOf("P").back());
  EXPECT_EQ(5, rec.firstFrameOf("P.stop"));
  EXPECT_EQ(5, rec.firstFrameOf("P.destroyed"));
}

// Every factory in the table, given no inner action, returns null instead of an ease.
TEST_F(EaseTest, ANullInnerActionGivesNoEase) {
  for (const Curve& c : curves()) {
    EXPECT_EQ(nullptr, c.make(nullptr)) << c.name;
  }
}

// Copies keep the concrete ease type, the 2 s duration and the curve parameters, and get their own
// copy of the inner move; only the plain CCActionEase copy keeps the tag, the curved kinds come
// back with kCCActionTagInvalid.
TEST_F(EaseTest, CurvedCopiesDropTheTagThePlainEaseKeepsIt) {
  for (const Curve& c : curves()) {
    CCActionInterval* inner = CCMoveBy::create(2, CCPoint(3, 4));
    CCActionEase* ease = static_cast<CCActionEase*>(c.make(inner));
    ease->setTag(42);
    CCActionEase* copy = static_cast<CCActionEase*>(ease->copy()->autorelease());
    EXPECT_EQ(typeid(*ease), typeid(*copy)) << c.name;
    const bool plain = typeid(*ease) == typeid(CCActionEase);
    EXPECT_EQ(plain ? 42 : kCCActionTagInvalid, copy->getTag()) << c.name;
    EXPECT_FLOAT_EQ(2.0f, copy->getDuration()) << c.name;
    ASSERT_NE(nullptr, copy->getInnerAction()) << c.name;
    // A distinct inner action, not the same pointer.
    EXPECT_NE(inner, copy->getInnerAction()) << c.name;
    EXPECT_EQ(typeid(CCMoveBy), typeid(*copy->getInnerAction())) << c.name;
    // The same curve parameters.
    if (auto* rate = dynamic_cast<CCEaseRateAction*>(ease)) {
      EXPECT_EQ(rate->getRate(), static_cast<CCEaseRateAction*>(copy)->getRate()) << c.name;
    }
    if (auto* elastic = dynamic_cast<CCEaseElastic*>(ease)) {
      EXPECT_EQ(elastic->getPeriod(), static_cast<CCEaseElastic*>(copy)->getPeriod()) << c.name;
    }
  }
}

// The expected reverse of each kind: in and out kinds swap, rate kinds also invert their rate (4
// becomes 0.25), in-out kinds map to themselves with their rate or period, and elastic kinds keep
// their period of 0.4.
TEST_F(EaseTest, ReversesPairTheCurvesAndReverseTheInnerAction) {
  struct Case {
    std::function<CCActionInterval*(CCActionInterval*)> make;
    const std::type_info& reversed;
    float rate;  // of the reverse, or the period for the elastic kinds; 0: none
  };
  const Case cases[] = {
      {[](CCActionInterval* a) { return CCActionEase::create(a); }, typeid(CCActionEase), 0},
      {[](CCActionInterval* a) { return CCEaseIn::create(a, 4); }, typeid(CCEaseIn), 0.25f},
      {[](CCActionInterval* a) { return CCEaseOut::create(a, 4); }, typeid(CCEaseOut), 0.25f},
      {[](CCActionInterval* a) { return CCEaseInOut::create(a, 4); }, typeid(CCEaseInOut), 4},
      {[](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
       typeid(CCEaseExponentialOut), 0},
      {[](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
       typeid(CCEaseExponentialIn), 0},
      {[](CCActionInterval* a) { return CCEaseSineIn::create(a); }, typeid(CCEaseSineOut), 0},
      {[](CCActionInterval* a) { return CCEaseSineOut::create(a); }, typeid(CCEaseSineIn), 0},
      {[](CCActionInterval* a) { return CCEaseElasticIn::create(a, 0.4f); },
       typeid(CCEaseElasticOut), 0.4f},
      {[](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.4f); },
       typeid(CCEaseElasticIn), 0.4f},
      {[](CCActionInterval* a) { return CCEaseElasticInOut::create(a, 0.4f); },
       typeid(CCEaseElasticInOut), 0.4f},
      {[](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, typeid(CCEaseBounceOut), 0},
      {[](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, typeid(CCEaseBounceIn), 0},
      {[](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, typeid(CCEaseBounceInOut),
       0},
      {[](CCActionInterval* a) { return CCEaseBackIn::create(a); }, typeid(CCEaseBackOut), 0},
      {[](CCActionInterval* a) { return CCEaseBackOut::create(a); }, typeid(CCEaseBackIn), 0},
      {[](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, typeid(CCEaseBackInOut), 0},
  };
  // Each reverse also runs on a fresh node for 61 frames, which must carry the reversed inner move
  // to (-5, 6), the move (5, -6) undone.
  for (const Case& c : cases) {
    CCActionInterval* ease = c.make(CCMoveBy::create(1, CCPoint(5, -6)));
    CCActionEase* back = dynamic_cast<CCActionEase*>(ease->reverse());
    ASSERT_NE(nullptr, back) << typeid(*ease).name();
    EXPECT_EQ(c.reversed, typeid(*back)) << typeid(*ease).name();
    if (auto* rate = dynamic_cast<CCEaseRateAction*>(back)) {
      EXPECT_FLOAT_EQ(c.rate, rate->getRate()) << typeid(*ease).name();
    }
    if (auto* elastic = dynamic_cast<CCEaseElastic*>(back)) {
      EXPECT_FLOAT_EQ(c.rate, elastic->getPeriod()) << typeid(*ease).name();
    }
    // The inner move runs the other way.
    CCNode* node = runningNode();
    node->runAction(back);
    frames(61);
    EXPECT_FLOAT_EQ(-5.0f, node->getPositionX()) << typeid(*ease).name();
    EXPECT_FLOAT_EQ(6.0f, node->getPositionY()) << typeid(*ease).name();

    // An inner action without a reverse gives none.
    EXPECT_EQ(nullptr, c.make(CCRotateTo::create(1, 9))->reverse()) << typeid(*ease).name();
  }
}

// Each reverse inverts the rate: 3 becomes 1/3 and then 1/(1/3) in float, which the expectation
// computes the same way instead of comparing with 3.
TEST_F(EaseTest, EaseInReversedTwiceInvertsTheRateTwice) {
  CCEaseIn* ease = CCEaseIn::create(CCMoveBy::create(1, CCPoint(1, 0)), 3);
  CCEaseIn* twice = static_cast<CCEaseIn*>(ease->reverse()->reverse());
  EXPECT_EQ(1 / (1 / 3.0f), twice->getRate());
}

}  // namespace

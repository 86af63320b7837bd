/*
 * Implements the ease actions. Each wraps one interval action, takes its duration, and on every
 * update passes the inner action a reshaped time instead of the raw one. Creation goes through
 * makeEase, which initialises and autoreleases; the rate or period is set only after that
 * succeeds. Copies go through ActionCopy, so a subclass copy can reuse the object handed down in
 * the zone. startWithTarget and stop forward to the inner action, and reverse builds the
 * mirror-image kind around the reversed inner action.
 */
#include "actions/CCActionEase.h"

#include <cmath>

#include "actions/CCActionCopyHelper.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = kPi * 2.0f;
// Scales time 0..1 onto a quarter turn for the sine curves.
constexpr float kHalfPi = 1.5707964f;

// The back curves: the overshoot, and the in-out kind's larger one.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootPlusOne = 2.70158f;
constexpr float kBackInOutOvershoot = 2.5949094f;
constexpr float kBackInOutOvershootPlusOne = 3.5949094f;

// The period an in-out elastic curve uses when it was given none.
constexpr float kDefaultInOutPeriod = 0.3f * 1.5f;

// A new autoreleased ease of kind T around the action; null when the action
// is null.
template <class T>
T* makeEase(CCActionInterval* action) {
  T* ease = new T();
  // initWithAction fails only for a null action. The half-made ease is then released rather than
  // returned, so create functions yield null and must check before setting a rate or period.
  if (!ease->initWithAction(action)) {
    ease->release();
    return nullptr;
  }
  ease->autorelease();
  return ease;
}

// The copy of a curved kind: its own class around a copy of the inner
// action. The tag is not carried over.
template <class T>
T* copyEase(CCZone* zone, CCActionInterval* inner) {
  // No base copyWithZone is called here, so the duration comes from initWithAction taking the
  // inner copy's duration.
  ActionCopy<T> copy(zone);
  // initWithAction retains the fresh inner copy, so autoreleasing it leaves the ease as its
  // lasting holder.
  copy.object->initWithAction(static_cast<CCActionInterval*>(inner->copy()->autorelease()));
  return copy.object;
}

inline CCActionInterval* reversed(CCActionInterval* inner) {
  // A null inner action reverses to null, and the create call receiving it then returns null as
  // well.
  return inner != nullptr ? inner->reverse() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// CCActionEase

CCActionEase::CCActionEase() : m_pInner(nullptr) {}

CCActionEase::~CCActionEase() { CC_SAFE_RELEASE(m_pInner); }

CCActionEase* CCActionEase::create(CCActionInterval* pAction) {
  return makeEase<CCActionEase>(pAction);
}

bool CCActionEase::initWithAction(CCActionInterval* pAction) {
  CCAssert(pAction != nullptr, "an ease needs an action");
  if (pAction == nullptr) {
    return false;
  }
  if (!CCActionInterval::initWithDuration(pAction->getDuration())) {
    return false;
  }
  // Retaining the new action before releasing the old one keeps re-initialising with the same
  // action from freeing it.
  pAction->retain();
  CC_SAFE_RELEASE(m_pInner);
  m_pInner = pAction;
  return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* pZone) {
  ActionCopy<CCActionEase> copy(pZone);
  // The base copy fills in tag and duration first; initWithAction then resets the duration from
  // the inner copy, which has the same value.
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithAction(static_cast<CCActionInterval*>(m_pInner->copy()->autorelease()));
  return copy.object;
}

void CCActionEase::startWithTarget(CCNode* pTarget) {
  // The base call comes first so that m_pTarget is set before it is handed to the inner action.
  CCActionInterval::startWithTarget(pTarget);
  m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop() {
  m_pInner->stop();
  CCActionInterval::stop();
}

// Plain pass-through: the inner action sees exactly this action's progress.
void CCActionEase::update(float time) { m_pInner->update(time); }

CCActionInterval* CCActionEase::reverse() { return CCActionEase::create(reversed(m_pInner)); }

CCActionInterval* CCActionEase::getInnerAction() { return m_pInner; }

CCEaseRateAction::~CCEaseRateAction() {}

// ---------------------------------------------------------------------------
// Power curves

CCEaseIn::~CCEaseIn() {}

CCEaseIn* CCEaseIn::create(CCActionInterval* pAction, float fRate) {
  CCEaseIn* ease = makeEase<CCEaseIn>(pAction);
  if (ease) {
    ease->m_fRate = fRate;
  }
  return ease;
}

CCObject* CCEaseIn::copyWithZone(CCZone* pZone) {
  CCEaseIn* copy = copyEase<CCEaseIn>(pZone, m_pInner);
  copy->m_fRate = m_fRate;
  return copy;
}

// With rate 2, time 0.5 becomes 0.25, so the inner action starts slowly.
void CCEaseIn::update(float time) { m_pInner->update(powf(time, m_fRate)); }

// A rate of 2 reverses to an in-curve of rate 0.5.
CCActionInterval* CCEaseIn::reverse() { return CCEaseIn::create(reversed(m_pInner), 1 / m_fRate); }

CCEaseOut::~CCEaseOut() {}

CCEaseOut* CCEaseOut::create(CCActionInterval* pAction, float fRate) {
  CCEaseOut* ease = makeEase<CCEaseOut>(pAction);
  if (ease) {
    ease->m_fRate = fRate;
  }
  return ease;
}

CCObject* CCEaseOut::copyWithZone(CCZone* pZone) {
  CCEaseOut* copy = copyEase<CCEaseOut>(pZone, m_pInner);
  copy->m_fRate = m_fRate;
  return copy;
}

// With rate 2, time 0.25 becomes 0.5, so the inner action starts fast and slows down.
void CCEaseOut::update(float time) { m_pInner->update(powf(time, 1 / m_fRate)); }

CCActionInterval* CCEaseOut::reverse() {
  // The reverse stays an out-curve with the reciprocal rate: rate 2 gives CCEaseOut of rate 0.5,
  // which is t^2.
  return CCEaseOut::create(reversed(m_pInner), 1 / m_fRate);
}

CCEaseInOut::~CCEaseInOut() {}

CCEaseInOut* CCEaseInOut::create(CCActionInterval* pAction, float fRate) {
  CCEaseInOut* ease = makeEase<CCEaseInOut>(pAction);
  if (ease) {
    ease->m_fRate = fRate;
  }
  return ease;
}

CCObject* CCEaseInOut::copyWithZone(CCZone* pZone) {
  CCEaseInOut* copy = copyEase<CCEaseInOut>(pZone, m_pInner);
  copy->m_fRate = m_fRate;
  return copy;
}

void CCEaseInOut::update(float time) {
  // Time is doubled so each half runs a full power curve scaled into half the range. With rate 2,
  // time 0.25 gives 0.125 and time 0.75 gives 0.875. Time 0.5 takes the second branch and gives
  // exactly 0.5.
  const float u = time * 2.0f;
  if (u < 1.0f) {
    m_pInner->update(0.5f * powf(u, m_fRate));
  } else {
    m_pInner->update(1.0f - 0.5f * powf(2.0f - u, m_fRate));
  }
}

CCActionInterval* CCEaseInOut::reverse() {
  // The curve is symmetric, so the same rate serves the reverse.
  return CCEaseInOut::create(reversed(m_pInner), m_fRate);
}

// ---------------------------------------------------------------------------
// Exponential curves

CCEaseExponentialIn::~CCEaseExponentialIn() {}

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* pAction) {
  return makeEase<CCEaseExponentialIn>(pAction);
}

CCObject* CCEaseExponentialIn::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseExponentialIn>(pZone, m_pInner);
}

void CCEaseExponentialIn::update(float time) {
  float eased;
  // Time 0 is pinned to 0 because the formula would give 2^-10 - 0.001, slightly below zero.
  if (time == 0.0f) {
    eased = 0.0f;
  } else if (time == 1.0f) {
    // The curve proper stops 0.001 short; the end is the end.
    eased = 1.0f;
  } else {
    // At time 0.5 this is 2^-5 - 0.001 = 0.03025.
    eased = exp2f(10.0f * (time - 1.0f)) - 0.001f;
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseExponentialIn::reverse() {
  return CCEaseExponentialOut::create(reversed(m_pInner));
}

CCEaseExponentialOut::~CCEaseExponentialOut() {}

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseExponentialOut>(pAction);
}

CCObject* CCEaseExponentialOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseExponentialOut>(pZone, m_pInner);
}

void CCEaseExponentialOut::update(float time) {
  // Time 0 gives 0 and time 0.5 gives 0.96875. Time 1 would give about 0.999, so it is pinned to
  // 1.
  m_pInner->update(time == 1.0f ? 1.0f : 1.0f - exp2f(-10.0f * time));
}

CCActionInterval* CCEaseExponentialOut::reverse() {
  return CCEaseExponentialIn::create(reversed(m_pInner));
}

// ---------------------------------------------------------------------------
// Sine curves

CCEaseSineIn::~CCEaseSineIn() {}

CCEaseSineIn* CCEaseSineIn::create(CCActionInterval* pAction) {
  return makeEase<CCEaseSineIn>(pAction);
}

CCObject* CCEaseSineIn::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseSineIn>(pZone, m_pInner);
}

void CCEaseSineIn::update(float time) { m_pInner->update(1.0f - cosf(time * kHalfPi)); }

CCActionInterval* CCEaseSineIn::reverse() { return CCEaseSineOut::create(reversed(m_pInner)); }

CCEaseSineOut::~CCEaseSineOut() {}

CCEaseSineOut* CCEaseSineOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseSineOut>(pAction);
}

CCObject* CCEaseSineOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseSineOut>(pZone, m_pInner);
}

void CCEaseSineOut::update(float time) { m_pInner->update(sinf(time * kHalfPi)); }

CCActionInterval* CCEaseSineOut::reverse() { return CCEaseSineIn::create(reversed(m_pInner)); }

// ---------------------------------------------------------------------------
// Elastic curves

CCEaseElastic::~CCEaseElastic() {}

CCEaseElasticIn::~CCEaseElasticIn() {}

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* pAction, float fPeriod) {
  CCEaseElasticIn* ease = makeEase<CCEaseElasticIn>(pAction);
  if (ease) {
    ease->m_fPeriod = fPeriod;
  }
  return ease;
}

CCObject* CCEaseElasticIn::copyWithZone(CCZone* pZone) {
  CCEaseElasticIn* copy = copyEase<CCEaseElasticIn>(pZone, m_pInner);
  copy->m_fPeriod = m_fPeriod;
  return copy;
}

void CCEaseElasticIn::update(float time) {
  float eased = time;
  // Times 0 and 1 pass through unchanged so the inner action starts and ends exactly in place;
  // only the times between them oscillate.
  if (time != 0.0f && time != 1.0f) {
    const float s = m_fPeriod / 4.0f;
    // As time nears 1, u nears 0 and the quarter-period shift makes the sine sin(-pi/2) = -1, so
    // the value approaches -(1)(-1) = 1 and meets the pinned end.
    const float u = time - 1.0f;
    eased = -exp2f(10.0f * u) * sinf((u - s) * kTwoPi / m_fPeriod);
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseElasticIn::reverse() {
  return CCEaseElasticOut::create(reversed(m_pInner), m_fPeriod);
}

CCEaseElasticOut::~CCEaseElasticOut() {}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* pAction, float fPeriod) {
  CCEaseElasticOut* ease = makeEase<CCEaseElasticOut>(pAction);
  if (ease) {
    ease->m_fPeriod = fPeriod;
  }
  return ease;
}

CCObject* CCEaseElasticOut::copyWithZone(CCZone* pZone) {
  CCEaseElasticOut* copy = copyEase<CCEaseElasticOut>(pZone, m_pInner);
  copy->m_fPeriod = m_fPeriod;
  return copy;
}

void CCEaseElasticOut::update(float time) {
  float eased = time;
  if (time != 0.0f && time != 1.0f) {
    const float s = m_fPeriod / 4.0f;
    // Near time 0 the exponential is 1 and the sine is -1, so the value approaches 0. The 2^(-10t)
    // factor damps the swing around 1 as time grows.
    eased = exp2f(-10.0f * time) * sinf((time - s) * kTwoPi / m_fPeriod) + 1.0f;
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseElasticOut::reverse() {
  return CCEaseElasticIn::create(reversed(m_pInner), m_fPeriod);
}

CCEaseElasticInOut::~CCEaseElasticInOut() {}

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* pAction, float fPeriod) {
  CCEaseElasticInOut* ease = makeEase<CCEaseElasticInOut>(pAction);
  if (ease) {
    ease->m_fPeriod = fPeriod;
  }
  return ease;
}

CCObject* CCEaseElasticInOut::copyWithZone(CCZone* pZone) {
  CCEaseElasticInOut* copy = copyEase<CCEaseElasticInOut>(pZone, m_pInner);
  copy->m_fPeriod = m_fPeriod;
  return copy;
}

void CCEaseElasticInOut::update(float time) {
  float eased = time;
  if (time != 0.0f && time != 1.0f) {
    // A zero period is replaced in the member itself, so after the first update between the ends,
    // getPeriod and later copies see 0.45. Updates at exactly 0 or 1 leave it at 0.
    if (m_fPeriod == 0.0f) {
      m_fPeriod = kDefaultInOutPeriod;
    }
    const float s = m_fPeriod / 4.0f;
    // u runs from -1 to 1: the in-half covers negative u and the out-half covers the rest, each
    // scaled into half the range. At time 0.5, u is 0 and the out branch gives 1 × (-1) × 0.5 + 1
    // = 0.5.
    const float u = time * 2.0f - 1.0f;
    if (u < 0.0f) {
      eased = -0.5f * exp2f(10.0f * u) * sinf((u - s) * kTwoPi / m_fPeriod);
    } else {
      eased = exp2f(-10.0f * u) * sinf((u - s) * kTwoPi / m_fPeriod) * 0.5f + 1.0f;
    }
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseElasticInOut::reverse() {
  return CCEaseElasticInOut::create(reversed(m_pInner), m_fPeriod);
}

// ---------------------------------------------------------------------------
// Bounce curves

CCEaseBounce::~CCEaseBounce() {}

float CCEaseBounce::bounceTime(float time) {
  // Compared in double precision, computed in float.
  const double t = time;
  // Four parabola pieces of the same curvature, each one higher than the last. Time 0.5 falls in
  // the second piece: u ≈ -0.0455, giving 0.015625 + 0.75 = 0.765625. Time 1 lands in the last
  // piece with u ≈ 0.0455, giving 0.015625 + 0.984375 = 1.
  if (t < 1 / 2.75) {
    return 7.5625f * time * time;
  }
  if (t < 2 / 2.75) {
    const float u = time - 1.5f / 2.75f;
    return 7.5625f * u * u + 0.75f;
  }
  if (t < 2.5 / 2.75) {
    const float u = time - 2.25f / 2.75f;
    return 7.5625f * u * u + 0.9375f;
  }
  const float u = time - 2.625f / 2.75f;
  return 7.5625f * u * u + 0.984375f;
}

CCEaseBounceIn::~CCEaseBounceIn() {}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBounceIn>(pAction);
}

CCObject* CCEaseBounceIn::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBounceIn>(pZone, m_pInner);
}

// The bounce is played backwards in time and flipped, so the bounces come at the start. Time 0
// gives 1 - bounceTime(1) = 0.
void CCEaseBounceIn::update(float time) { m_pInner->update(1.0f - bounceTime(1.0f - time)); }

CCActionInterval* CCEaseBounceIn::reverse() { return CCEaseBounceOut::create(reversed(m_pInner)); }

CCEaseBounceOut::~CCEaseBounceOut() {}

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBounceOut>(pAction);
}

CCObject* CCEaseBounceOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBounceOut>(pZone, m_pInner);
}

void CCEaseBounceOut::update(float time) { m_pInner->update(bounceTime(time)); }

CCActionInterval* CCEaseBounceOut::reverse() { return CCEaseBounceIn::create(reversed(m_pInner)); }

CCEaseBounceInOut::~CCEaseBounceInOut() {}

CCEaseBounceInOut* CCEaseBounceInOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBounceInOut>(pAction);
}

CCObject* CCEaseBounceInOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBounceInOut>(pZone, m_pInner);
}

void CCEaseBounceInOut::update(float time) {
  float eased;
  // Each half squeezes the whole bounce into half the time and half the range. Time 0.5 takes the
  // second branch and gives bounceTime(0) × 0.5 + 0.5 = 0.5.
  if (time < 0.5f) {
    eased = (1.0f - bounceTime(1.0f - time * 2.0f)) * 0.5f;
  } else {
    eased = bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseBounceInOut::reverse() {
  return CCEaseBounceInOut::create(reversed(m_pInner));
}

// ---------------------------------------------------------------------------
// Back curves

CCEaseBackIn::~CCEaseBackIn() {}

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBackIn>(pAction);
}

CCObject* CCEaseBackIn::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBackIn>(pZone, m_pInner);
}

void CCEaseBackIn::update(float time) {
  // Time 0.5 gives 0.25 × (-0.35079) ≈ -0.0877, the dip below 0; time 1 gives exactly 1.
  m_pInner->update(time * time * (kBackOvershootPlusOne * time - kBackOvershoot));
}

CCActionInterval* CCEaseBackIn::reverse() { return CCEaseBackOut::create(reversed(m_pInner)); }

CCEaseBackOut::~CCEaseBackOut() {}

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBackOut>(pAction);
}

CCObject* CCEaseBackOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBackOut>(pZone, m_pInner);
}

void CCEaseBackOut::update(float time) {
  // The in-curve mirrored, with u running from -1 to 0. Time 0 gives (-2.70158 + 1.70158) + 1 = 0
  // and time 1 gives 1; in between the value rises past 1 before settling.
  const float u = time - 1.0f;
  m_pInner->update(u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1.0f);
}

CCActionInterval* CCEaseBackOut::reverse() { return CCEaseBackIn::create(reversed(m_pInner)); }

CCEaseBackInOut::~CCEaseBackInOut() {}

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* pAction) {
  return makeEase<CCEaseBackInOut>(pAction);
}

CCObject* CCEaseBackInOut::copyWithZone(CCZone* pZone) {
  return copyEase<CCEaseBackInOut>(pZone, m_pInner);
}

void CCEaseBackInOut::update(float time) {
  // Doubled time gives two back curves with the larger in-out overshoot, each halved. At u = 1 the
  // first formula would give 0.5, and the second branch with w = -1 gives -0.5 + 1 = 0.5, so the
  // halves meet.
  const float u = time * 2.0f;
  float eased;
  if (u < 1.0f) {
    eased = u * u * (kBackInOutOvershootPlusOne * u - kBackInOutOvershoot) * 0.5f;
  } else {
    const float w = u - 2.0f;
    eased = w * w * (kBackInOutOvershootPlusOne * w + kBackInOutOvershoot) * 0.5f + 1.0f;
  }
  m_pInner->update(eased);
}

CCActionInterval* CCEaseBackInOut::reverse() { return CCEaseBackInOut::create(reversed(m_pInner)); }

NS_CC_END

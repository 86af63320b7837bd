#pragma once
// Ease actions: wrap one interval action and run it over the same duration
// with a reshaped time curve f(t).

#include "actions/CCActionInterval.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Runs the inner action with its time passed through unchanged; the base of
/// the curved kinds.
class CCActionEase : public CCActionInterval {
 public:
  CCActionEase();
  ~CCActionEase() override;

  /// Null when the action is null.
  static CCActionEase* create(CCActionInterval* pAction);
  /// Takes the action's duration and retains it. False for a null action.
  bool initWithAction(CCActionInterval* pAction);

  /// Copies the tag and duration too.
  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float time) override;
  CCActionInterval* reverse() override;
  virtual CCActionInterval* getInnerAction();

 protected:
  CCActionInterval* m_pInner;
};

/// An ease with a rate (the exponent of the power curves).
class CCEaseRateAction : public CCActionEase {
 public:
  CCEaseRateAction() : m_fRate(1.0f) {}
  ~CCEaseRateAction() override;

  void setRate(float rate) { m_fRate = rate; }
  float getRate() { return m_fRate; }

 protected:
  float m_fRate;
};

/// t^rate.
class CCEaseIn : public CCEaseRateAction {
 public:
  ~CCEaseIn() override;
  static CCEaseIn* create(CCActionInterval* pAction, float fRate);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  /// The inner action reversed, rate 1 / rate.
  CCActionInterval* reverse() override;
};

/// t^(1 / rate).
class CCEaseOut : public CCEaseRateAction {
 public:
  ~CCEaseOut() override;
  static CCEaseOut* create(CCActionInterval* pAction, float fRate);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  /// The inner action reversed, rate 1 / rate.
  CCActionInterval* reverse() override;
};

/// The power curve in, then out.
class CCEaseInOut : public CCEaseRateAction {
 public:
  ~CCEaseInOut() override;
  static CCEaseInOut* create(CCActionInterval* pAction, float fRate);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Exponential start; reaches 1 at the end.
class CCEaseExponentialIn : public CCActionEase {
 public:
  ~CCEaseExponentialIn() override;
  static CCEaseExponentialIn* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Exponential end.
class CCEaseExponentialOut : public CCActionEase {
 public:
  ~CCEaseExponentialOut() override;
  static CCEaseExponentialOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// A quarter cosine.
class CCEaseSineIn : public CCActionEase {
 public:
  ~CCEaseSineIn() override;
  static CCEaseSineIn* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// A quarter sine.
class CCEaseSineOut : public CCActionEase {
 public:
  ~CCEaseSineOut() override;
  static CCEaseSineOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// An ease with a period (the elastic curves).
class CCEaseElastic : public CCActionEase {
 public:
  CCEaseElastic() : m_fPeriod(0.3f) {}
  ~CCEaseElastic() override;

  float getPeriod() { return m_fPeriod; }
  void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }

 protected:
  float m_fPeriod;
};

/// Oscillates growing towards the end. The period must not be 0.
class CCEaseElasticIn : public CCEaseElastic {
 public:
  ~CCEaseElasticIn() override;
  static CCEaseElasticIn* create(CCActionInterval* pAction, float fPeriod);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Overshoots and oscillates settling at the end. The period must not be 0.
class CCEaseElasticOut : public CCEaseElastic {
 public:
  ~CCEaseElasticOut() override;
  static CCEaseElasticOut* create(CCActionInterval* pAction, float fPeriod);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Elastic in, then out. A period of 0 becomes 0.45 at the first update.
class CCEaseElasticInOut : public CCEaseElastic {
 public:
  ~CCEaseElasticInOut() override;
  static CCEaseElasticInOut* create(CCActionInterval* pAction, float fPeriod);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// The bouncing curves.
class CCEaseBounce : public CCActionEase {
 public:
  ~CCEaseBounce() override;
  /// Falls and bounces three times, ending at 1.
  float bounceTime(float time);
};

class CCEaseBounceIn : public CCEaseBounce {
 public:
  ~CCEaseBounceIn() override;
  static CCEaseBounceIn* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

class CCEaseBounceOut : public CCEaseBounce {
 public:
  ~CCEaseBounceOut() override;
  static CCEaseBounceOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

class CCEaseBounceInOut : public CCEaseBounce {
 public:
  ~CCEaseBounceInOut() override;
  static CCEaseBounceInOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Pulls back below 0 first.
class CCEaseBackIn : public CCActionEase {
 public:
  ~CCEaseBackIn() override;
  static CCEaseBackIn* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Overshoots 1, then comes back.
class CCEaseBackOut : public CCActionEase {
 public:
  ~CCEaseBackOut() override;
  static CCEaseBackOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

class CCEaseBackInOut : public CCActionEase {
 public:
  ~CCEaseBackInOut() override;
  static CCEaseBackInOut* create(CCActionInterval* pAction);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

NS_CC_END

#pragma once
// Actions that animate a progress timer's percentage. Their target must be
// a CCProgressTimer.

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

class CCProgressTo : public CCActionInterval {
 public:
  CCProgressTo();
  static CCProgressTo* create(float duration, float fPercent);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, float fPercent);

  CCObject* copyWithZone(CCZone* pZone) override;
  /// Starts from the timer's percentage; a full timer starts again from 0.
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fTo;
  float m_fFrom;
};

class CCProgressFromTo : public CCActionInterval {
 public:
  CCProgressFromTo();
  static CCProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

  CCObject* copyWithZone(CCZone* pZone) override;
  CCActionInterval* reverse() override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fTo;
  float m_fFrom;
};

NS_CC_END

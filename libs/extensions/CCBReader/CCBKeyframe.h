#pragma once
// One keyframe of a timeline: a value at a time, with the easing of the
// segment that starts at it.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/// Easing codes of a keyframe (the segment that starts at it).
enum {
  kCCBKeyframeEasingInstant = 0,
  kCCBKeyframeEasingLinear = 1,
  kCCBKeyframeEasingCubicIn = 2,
  kCCBKeyframeEasingCubicOut = 3,
  kCCBKeyframeEasingCubicInOut = 4,
  kCCBKeyframeEasingElasticIn = 5,
  kCCBKeyframeEasingElasticOut = 6,
  kCCBKeyframeEasingElasticInOut = 7,
  kCCBKeyframeEasingBounceIn = 8,
  kCCBKeyframeEasingBounceOut = 9,
  kCCBKeyframeEasingBounceInOut = 10,
  kCCBKeyframeEasingBackIn = 11,
  kCCBKeyframeEasingBackOut = 12,
  kCCBKeyframeEasingBackInOut = 13,
};

class CCBKeyframe : public ::engine2d::CCObject {
 public:
  CCBKeyframe() = default;
  ~CCBKeyframe() override;
  CCBKeyframe(const CCBKeyframe&) = delete;
  CCBKeyframe& operator=(const CCBKeyframe&) = delete;

  ::engine2d::CCObject* getValue() { return m_pValue; }
  /// Retains the new value, releases the old one.
  void setValue(::engine2d::CCObject* pValue);
  float getTime() const { return m_fTime; }
  void setTime(float fTime) { m_fTime = fTime; }
  int getEasingType() const { return m_nEasingType; }
  void setEasingType(int easingType) { m_nEasingType = easingType; }
  float getEasingOpt() const { return m_fEasingOpt; }
  void setEasingOpt(float fEasingOpt) { m_fEasingOpt = fEasingOpt; }

 private:
  ::engine2d::CCObject* m_pValue = nullptr;
  float m_fTime = 0.0f;
  int m_nEasingType = 0;
  float m_fEasingOpt = 0.0f;
};

NS_CC_EXT_END

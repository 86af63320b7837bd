#pragma once
// Plays an animation on a sprite: over the animation's duration times its
// loop count, each frame is shown from its start time on (frames whose delay
// units are used up are shown in order, none is skipped within a loop). With
// the animation's restore flag the sprite's frame from before the start comes
// back when the action stops.

#include <vector>

#include "actions/CCActionInterval.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
 public:
  CCAnimate();
  ~CCAnimate() override;

  /// Autoreleased; null for a null animation.
  static CCAnimate* create(CCAnimation* animation);
  /// The duration is the animation's duration times its loops. The
  /// animation is retained.
  bool initWithAnimation(CCAnimation* animation);

  CCAnimation* getAnimation() { return m_pAnimation; }
  void setAnimation(CCAnimation* animation);

  CCObject* copyWithZone(CCZone* pZone) override;
  /// Only sprites are animated; other targets are left alone.
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float t) override;
  /// The frames in reverse order (copies), same timing and flags.
  CCActionInterval* reverse() override;

 protected:
  // Start of each frame as a fraction of one loop.
  std::vector<float> m_splitTimes;
  unsigned int m_nextFrame;
  CCAnimation* m_pAnimation;
  CCSpriteFrame* m_pOrigFrame;
  unsigned int m_uExecutedLoops;
};

NS_CC_END

#pragma once
// A timed list of sprite frames. Each frame is shown for a number of delay
// units; the animation knows the seconds per unit, a loop count and whether
// the sprite's original frame comes back at the end.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;
class CCDictionary;
class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
 public:
  CCAnimationFrame();
  ~CCAnimationFrame() override;

  /// Always true.
  bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

  /// A new frame (one reference) holding a copy of the sprite frame and of
  /// the user info.
  CCObject* copyWithZone(CCZone* pZone) override;

  virtual CCSpriteFrame* getSpriteFrame();
  /// Retained.
  virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
  virtual float getDelayUnits();
  virtual void setDelayUnits(float delayUnits);
  /// May be null.
  virtual CCDictionary* getUserInfo();
  /// Retained.
  virtual void setUserInfo(CCDictionary* userInfo);

 protected:
  CCSpriteFrame* m_pSpriteFrame;
  float m_fDelayUnits;
  CCDictionary* m_pUserInfo;
};

class CCAnimation : public CCObject {
 public:
  CCAnimation();
  ~CCAnimation() override;

  /// An autoreleased animation of copies of `frames` (CCAnimationFrame
  /// objects); never null.
  static CCAnimation* create(CCArray* frames, float delayPerUnit, unsigned int loops);
  /// Holds copies of the frames (with copies of their sprite frames) and sums
  /// their delay units. Always true.
  bool initWithAnimationFrames(CCArray* frames, float delayPerUnit, unsigned int loops);

  /// A new animation (one reference) over the same frames.
  CCObject* copyWithZone(CCZone* pZone) override;

  virtual float getTotalDelayUnits();
  virtual float getDelayPerUnit();
  virtual void setDelayPerUnit(float delayPerUnit);
  /// Total delay units times the seconds per unit.
  virtual float getDuration();
  virtual CCArray* getFrames();
  /// Retained; the total delay units stay as they are.
  virtual void setFrames(CCArray* frames);
  virtual bool getRestoreOriginalFrame();
  virtual void setRestoreOriginalFrame(bool restoreOriginalFrame);
  virtual unsigned int getLoops();
  virtual void setLoops(unsigned int loops);

 protected:
  float m_fTotalDelayUnits;
  float m_fDelayPerUnit;
  CCArray* m_pFrames;
  bool m_bRestoreOriginalFrame;
  unsigned int m_uLoops;
};

NS_CC_END

#pragma once
// The actions a timeline is made of besides the engine's own: a sprite-frame
// switch, a sound effect, rotations that never wrap and an easing that jumps
// to the end at once.

#include <string>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_EXT_BEGIN

/// Shows a sprite frame on its target sprite.
class CCBSetSpriteFrame : public ::engine2d::CCActionInstant {
 public:
  ~CCBSetSpriteFrame() override;
  /// Null for a null frame.
  static CCBSetSpriteFrame* create(::engine2d::CCSpriteFrame* pSpriteFrame);
  bool initWithSpriteFrame(::engine2d::CCSpriteFrame* pSpriteFrame);
  void update(float time) override;
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;

 private:
  ::engine2d::CCSpriteFrame* mSpriteFrame = nullptr;
};

/// Plays a sound effect once through the shared audio engine. Pitch, pan and
/// gain travel with the action; playback does not use them.
class CCBSoundEffect : public ::engine2d::CCActionInstant {
 public:
  static CCBSoundEffect* actionWithSoundFile(const std::string& file, float pitch, float pan,
                                             float gain);
  bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);
  void update(float time) override;
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;

  const std::string& getSoundFile() const { return mSoundFile; }
  float getPitch() const { return mPitch; }
  float getPan() const { return mPan; }
  float getGain() const { return mGain; }

 private:
  std::string mSoundFile;
  float mPitch = 1.0f;
  float mPan = 0.0f;
  float mGain = 1.0f;
};

/// Turns the target's rotation to an angle along the plain difference (350
/// to 10 turns back by 340).
class CCBRotateTo : public ::engine2d::CCActionInterval {
 public:
  static CCBRotateTo* create(float fDuration, float fAngle);
  bool initWithDuration(float fDuration, float fAngle);
  void startWithTarget(::engine2d::CCNode* pNode) override;
  void update(float time) override;
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;

 protected:
  virtual float currentAngle(::engine2d::CCNode* pNode);
  virtual void applyAngle(::engine2d::CCNode* pNode, float angle);

  float mStartAngle = 0.0f;
  float mDstAngle = 0.0f;
  float mDiffAngle = 0.0f;
};

/// CCBRotateTo on the x rotation.
class CCBRotateXTo : public CCBRotateTo {
 public:
  static CCBRotateXTo* create(float fDuration, float fAngle);
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;

 protected:
  float currentAngle(::engine2d::CCNode* pNode) override;
  void applyAngle(::engine2d::CCNode* pNode, float angle) override;
};

/// CCBRotateTo on the y rotation.
class CCBRotateYTo : public CCBRotateTo {
 public:
  static CCBRotateYTo* create(float fDuration, float fAngle);
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;

 protected:
  float currentAngle(::engine2d::CCNode* pNode) override;
  void applyAngle(::engine2d::CCNode* pNode, float angle) override;
};

/// Runs its inner action at its end from the first update on.
class CCBEaseInstant : public ::engine2d::CCActionEase {
 public:
  /// Null for a null action.
  static CCBEaseInstant* create(::engine2d::CCActionInterval* pAction);
  void update(float dt) override;
  ::engine2d::CCObject* copyWithZone(::engine2d::CCZone* pZone) override;
};

NS_CC_EXT_END

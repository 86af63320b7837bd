#pragma once
// The root of every action: something started on one node, stepped once per
// frame by the action manager until it reports that it is done, then stopped
// and dropped. CCFiniteTimeAction adds a duration and a reverse.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCNode;

/// The tag of an action that was never given one.
enum {
  kCCActionTagInvalid = -1,
};

class CCAction : public CCObject {
 public:
  CCAction();
  ~CCAction() override;

  /// Copies the tag (a plain CCAction when this level makes the object).
  CCObject* copyWithZone(CCZone* pZone) override;

  /// Called with the normalised time (0..1); does nothing here.
  void update(float time) override;
  /// True here: a plain action is finished as soon as it is stepped.
  virtual bool isDone();
  /// Sets the target and the original target.
  virtual void startWithTarget(CCNode* pTarget);
  /// Drops the target; the original target stays.
  virtual void stop();
  /// Called once per frame with the frame's delta time; does nothing here.
  virtual void step(float dt);

  /// The node while the action runs, null after stop().
  CCNode* getTarget() { return m_pTarget; }
  /// Not retained.
  void setTarget(CCNode* pTarget) { m_pTarget = pTarget; }
  /// The node the action was last started on.
  CCNode* getOriginalTarget() { return m_pOriginalTarget; }
  void setOriginalTarget(CCNode* pOriginalTarget) { m_pOriginalTarget = pOriginalTarget; }
  int getTag() { return m_nTag; }
  void setTag(int nTag) { m_nTag = nTag; }

 protected:
  CCNode* m_pOriginalTarget;
  CCNode* m_pTarget;
  int m_nTag;
};

/// An action with a duration in seconds.
class CCFiniteTimeAction : public CCAction {
 public:
  CCFiniteTimeAction() : m_fDuration(0.0f) {}

  float getDuration() { return m_fDuration; }
  void setDuration(float duration) { m_fDuration = duration; }

  /// A new autoreleased action playing this one backwards, or null for a
  /// kind that has no reverse.
  virtual CCFiniteTimeAction* reverse();

 protected:
  float m_fDuration;
};

NS_CC_END

#pragma once
// A horizontal bar that fills from the left on a background picture and
// animates to a new percentage at a fixed speed (percent per second).

#include "engine2d.h"

namespace TillKeep {

class TKProgressBar : public engine2d::CCProgressTimer {
 public:
  /// A bar showing `bar`; `target` is the owner, kept for its own use.
  static TKProgressBar* create(engine2d::CCNode* target, engine2d::CCSprite* bar);
  bool init(engine2d::CCNode* target, engine2d::CCSprite* bar);

  /// Stops the running animation and shows min(percent, 100) at once.
  void progressDirectTo(float percent);
  /// Animates to min(current + delta, 100) over |delta| / speed seconds.
  void progressBy(float delta);
  /// progressBy(percent - current).
  void progressTo(float percent);

  virtual float getSpeed() const { return m_speed; }
  virtual void setSpeed(float speed) { m_speed = speed; }
  virtual engine2d::CCNode* getTarget() const { return m_target; }
  virtual void setTarget(engine2d::CCNode* target) { m_target = target; }
  virtual engine2d::CCNode* getBackground() const { return m_background; }
  /// Replaces the background child (z-order -1) centred under the bar.
  virtual void setBackground(engine2d::CCNode* background);
  virtual engine2d::CCNode* getForeground() const { return m_foreground; }
  /// Replaces the foreground child (z-order 1) centred over the bar.
  virtual void setForeground(engine2d::CCNode* foreground);

  /// Tag of the running progress animation.
  static constexpr int kProgressActionTag = 0;

 private:
  float m_speed = 1.0f;
  engine2d::CCNode* m_target = nullptr;
  engine2d::CCNode* m_background = nullptr;
  engine2d::CCNode* m_foreground = nullptr;
};

}  // namespace TillKeep

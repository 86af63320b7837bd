#pragma once
// The base of the game's touch layers: where the current touch began and
// the move-step filter that ignores a finger wobbling by a few points.

#include "engine2d.h"

namespace TillKeep {

class TKLayer : public engine2d::CCLayer {
 public:
  /// Distance from the touch-down point below which a finger does not move.
  static constexpr float kMoveStep = 7.0f;

  bool init() override;

  /// True when the touch moved on by a whole step since the last accepted
  /// step and lies at least kMoveStep from where it began.
  bool moveableCheck(engine2d::CCTouch* touch);

  const engine2d::CCPoint& getTouchBeganPoint() const { return touchBeganPoint; }
  void setTouchBeganPoint(const engine2d::CCPoint& point) { touchBeganPoint = point; }
  float getLastMoveDistance() const { return lastMoveDistance; }
  void setLastMoveDistance(float distance) { lastMoveDistance = distance; }

 protected:
  engine2d::CCPoint touchBeganPoint = engine2d::CCPoint(0, 0);
  float lastMoveDistance = 0.0f;
};

}  // namespace TillKeep

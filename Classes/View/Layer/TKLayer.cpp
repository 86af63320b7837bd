/*
 * Implements the move-step filter of the game's touch layers: a moving touch is accepted only in
 * whole kMoveStep jumps of its distance from the touch-down point.
 */
#include "View/Layer/TKLayer.h"

#include <cmath>

namespace TillKeep {

bool TKLayer::init() { return true; }

bool TKLayer::moveableCheck(engine2d::CCTouch* touch) {
  const float d = engine2d::ccpDistance(touchBeganPoint, touch->getLocation());
  if (std::fabs(d - lastMoveDistance) < kMoveStep) return false;
  lastMoveDistance = d;
  return d >= kMoveStep;
}

}  // namespace TillKeep

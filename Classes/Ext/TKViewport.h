#pragma once
// Pans and zooms the farm stage within the world rectangle.

#include "engine2d.h"

namespace TillKeep {

class TKViewport : public engine2d::CCLayer {
 public:
  /// Whether the map may be scrolled.
  void setMovable(bool movable);
  /// Whether the map takes taps.
  void setTouchable(bool touchable);
  /// The map's size times the current zoom scale.
  engine2d::CCSize getMapSize();
  /// The current zoom scale.
  float getCurZoomScale();
  /// While set, the viewport does not scroll.
  void setForceStopScroll(bool stop);
  /// Moves the stage to `position` (clamped to the map) over `duration`
  /// seconds, then runs `callback` when one is given.
  void scrollToSmooth(const engine2d::CCPoint& position, engine2d::CCCallFunc* callback,
                      float duration);
};

}  // namespace TillKeep

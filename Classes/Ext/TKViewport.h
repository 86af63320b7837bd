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
};

}  // namespace TillKeep

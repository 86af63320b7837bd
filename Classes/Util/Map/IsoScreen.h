#pragma once
// The bare 2:1 isometric projection between iso space and screen space.

#include "engine2d.h"

class IsoScreen {
 public:
  /// Iso space to screen: (x - y, (x + y) / 2).
  static engine2d::CCPoint spaceToScreen(const engine2d::CCPoint& space);
  /// Screen to iso space, the inverse of spaceToScreen.
  static engine2d::CCPoint screenToSpace(const engine2d::CCPoint& screen);
};

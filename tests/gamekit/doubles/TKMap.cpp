/*
 * Implements the grid double declared in the header. The call record is a function-local static,
 * so it exists on first use; nothing here clears it, and callers clear it through the returned
 * reference.
 */
#include "gamekit/doubles/TKMap.h"

#include <cmath>

namespace gamekit {
std::vector<std::pair<int, int>>& tkMapGridCalls() {
  static std::vector<std::pair<int, int>> calls;
  return calls;
}
}  // namespace gamekit

namespace TillKeep {

engine2d::CCPoint TKMap::gridToOpengl(int x, int y) {
  gamekit::tkMapGridCalls().emplace_back(x, y);
  return engine2d::CCPoint(static_cast<float>(x * 100), static_cast<float>(y * 10));
}

GridPoint TKMap::openGlToGrid(const engine2d::CCPoint& point) {
  // floor rather than truncation keeps negative points in the right cell: (-1, -1) gives cell (-1,
  // -1), not (0, 0).
  return GridPoint(static_cast<int>(std::floor(point.x / 100.0f)),
                   static_cast<int>(std::floor(point.y / 10.0f)));
}

}  // namespace TillKeep

#include "gamekit/doubles/TKMap.h"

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

}  // namespace TillKeep

// Inactive stand-in of the farm map's grid until the stage lands: every
// tile is at the stage origin.
#include "Util/Map/TKMap.h"

namespace TillKeep {

engine2d::CCPoint TKMap::gridToOpengl(int, int) {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKMap: not built yet; tiles are at the origin");
  }
  return engine2d::CCPoint(0, 0);
}

}  // namespace TillKeep

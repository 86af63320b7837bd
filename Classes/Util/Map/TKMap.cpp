/*
 * Converts between map cells and stage points. A cell is scaled into iso space by TILE_SIZE, and
 * the 2:1 projection turns that into screen offsets. The stage point then adds the x offset to
 * kOriginX and subtracts the y offset from kOriginY, which flips y. openGlToGrid runs the same
 * steps backwards and floors the result.
 */
#include "Util/Map/TKMap.h"

#include <cmath>

#include "Util/Map/IsoScreen.h"
#include "Util/Map/IsoStageConstants.h"

using engine2d::CCPoint;

namespace {
const float kOriginX = 5068.0f;
const float kOriginY = 2993.0f;
}  // namespace

CCPoint IsoScreen::spaceToScreen(const CCPoint& space) {
  return CCPoint(space.x - space.y,
                 (space.x + space.y) / static_cast<float>(TillKeep::IsoStageConstants::ratio));
}

CCPoint IsoScreen::screenToSpace(const CCPoint& screen) {
  const float half = screen.x / static_cast<float>(TillKeep::IsoStageConstants::ratio);
  // Example: screen (32, 16) gives half 16 and space (32, 0), which undoes spaceToScreen.
  return CCPoint(screen.y + half, screen.y - half);
}

namespace TillKeep {

CCPoint TKMap::gridToOpengl(int x, int y) {
  const float size = IsoStageConstants::TILE_SIZE;
  CCPoint screen =
      IsoScreen::spaceToScreen(CCPoint(static_cast<float>(x) * size, static_cast<float>(y) * size));
  // Example: cell (1, 0) is space (32, 0), then screen (32, 16), then stage (5100, 2977). Cell (0,
  // 0) maps to the origin itself.
  return CCPoint(screen.x + kOriginX, kOriginY - screen.y);
}

GridPoint TKMap::openGlToGrid(const CCPoint& point) {
  CCPoint space = IsoScreen::screenToSpace(CCPoint(point.x + (-kOriginX), kOriginY - point.y));
  const float size = IsoStageConstants::TILE_SIZE;
  return GridPoint(static_cast<int>(std::floor(space.x / size)),
                   static_cast<int>(std::floor(space.y / size)));
}

}  // namespace TillKeep

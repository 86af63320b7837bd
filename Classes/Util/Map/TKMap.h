#pragma once
// The farm map's grid: tile to stage position.

#include "Util/Map/GridPoint.h"
#include "engine2d.h"

namespace TillKeep {

class TKMap {
 public:
  /// The stage point of the top corner of cell (x, y).
  static engine2d::CCPoint gridToOpengl(int x, int y);
  /// The cell whose diamond holds the stage point (rounded towards minus
  /// infinity, so points above cell (0, 0) fall into negative cells).
  static GridPoint openGlToGrid(const engine2d::CCPoint& point);
};

}  // namespace TillKeep

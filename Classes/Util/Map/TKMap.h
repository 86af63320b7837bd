#pragma once
// The farm map's grid: its extent, the walkable area and the farm land, and
// the conversions between grid cells and stage points. Cell (0, 0) has its
// top corner at stage point (5068, 2993); +x runs down to the right, +y down
// to the left, one cell is a 64 x 32 diamond.

#include "Util/Map/GridPoint.h"
#include "engine2d.h"

namespace TillKeep {

class TKMap {
 public:
  static const int MAPTILE_MIN_X = -44;
  static const int MAPTILE_MAX_X = 78;  ///< one past the last column
  static const int MAPTILE_MIN_Y = -40;
  static const int MAPTILE_MAX_Y = 150;  ///< one past the last row
  static const int MAPTILE_AVAILABLE_MIN_X = -31;
  static const int MAPTILE_AVAILABLE_MIN_Y = -33;
  static const int MAPTILE_EXTEND_MIN_X = -31;
  static const int MAPTILE_EXTEND_MAX_X = 54;
  static const int MAPTILE_EXTEND_MIN_Y = -33;
  static const int MAPTILE_EXTEND_MAX_Y = 150;
  static const int COLUMNS = MAPTILE_MAX_X - MAPTILE_MIN_X;  ///< 122
  static const int ROWS = MAPTILE_MAX_Y - MAPTILE_MIN_Y;     ///< 190

  /// The stage point of the top corner of cell (x, y).
  static engine2d::CCPoint gridToOpengl(int x, int y);
  /// The cell whose diamond holds the stage point (rounded towards minus
  /// infinity, so points above cell (0, 0) fall into negative cells).
  static GridPoint openGlToGrid(const engine2d::CCPoint& point);

  /// Whether the cell lies on the grid.
  static bool isInGrid(int x, int y) {
    return x >= MAPTILE_MIN_X && x < MAPTILE_MAX_X && y >= MAPTILE_MIN_Y && y < MAPTILE_MAX_Y;
  }
  /// The walkable area: columns up to 11 reach row 69, columns from 11 on
  /// reach row 126.
  static bool isWalkableArea(int x, int y) {
    return x >= MAPTILE_AVAILABLE_MIN_X && y >= MAPTILE_AVAILABLE_MIN_Y &&
           ((x <= 11 && y < 70) || (x >= 11 && y <= 126));
  }
  /// The farm land rectangle.
  static bool isFarmLand(int x, int y) {
    return x >= MAPTILE_EXTEND_MIN_X && x <= MAPTILE_EXTEND_MAX_X && y >= MAPTILE_EXTEND_MIN_Y &&
           y <= MAPTILE_EXTEND_MAX_Y;
  }
};

}  // namespace TillKeep

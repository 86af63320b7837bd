#pragma once
// An integer cell (x, y) of the farm map's grid.

namespace TillKeep {

struct GridPoint {
  GridPoint() = default;
  GridPoint(int gx, int gy) : x(gx), y(gy) {}
  bool operator==(const GridPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const GridPoint& other) const { return !(*this == other); }

  int x = 0;
  int y = 0;
};

}  // namespace TillKeep

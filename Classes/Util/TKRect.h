#pragma once
// An integer rectangle: a footprint on the farm grid in cells, or any other
// box measured in whole units.

namespace TillKeep {

struct TKRect {
  TKRect() = default;
  TKRect(int rx, int ry, int w, int h) : x(rx), y(ry), width(w), height(h) {}

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace TillKeep

#pragma once
// The farm map's grid: tile to stage position.

#include "engine2d.h"

namespace TillKeep {

class TKMap {
 public:
  /// The stage point of the top corner of cell (x, y).
  static engine2d::CCPoint gridToOpengl(int x, int y);
};

}  // namespace TillKeep

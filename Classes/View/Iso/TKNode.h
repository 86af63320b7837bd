#pragma once
// A node placed on the farm map by grid cell.

#include "engine2d.h"

namespace TillKeep {

class TKNode : public engine2d::CCNode {
 public:
  /// Moves the node, through the virtual setPosition, to the stage point of
  /// the cell.
  virtual void setPositionByGrid(int gridX, int gridY);
};

}  // namespace TillKeep

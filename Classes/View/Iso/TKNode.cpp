/*
 * Places a node at the stage point of a map grid cell.
 */
#include "View/Iso/TKNode.h"

#include "Util/Map/TKMap.h"

namespace TillKeep {

void TKNode::setPositionByGrid(int gridX, int gridY) {
  setPosition(TKMap::gridToOpengl(gridX, gridY));
}

}  // namespace TillKeep

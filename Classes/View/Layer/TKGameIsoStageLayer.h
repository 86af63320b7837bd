#pragma once
// The stage of the farm: background, grid, the building layer holding the
// map-object views, the animation layer and the layer of the object moved.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGameIsoStageLayer : public engine2d::CCLayer {
 public:
  /// The building layer (tag 1300): the map-object views are its children.
  engine2d::CCNode* getBuildingLayer();
  /// A new autoreleased array of the building layer's map-object views whose
  /// item id is the number `itemIdText` holds.
  engine2d::CCArray* getEntitiesByItemId(const std::string& itemIdText);
};

}  // namespace TillKeep

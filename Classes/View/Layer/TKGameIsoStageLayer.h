#pragma once
// The stage of the farm: background (tag 1100), grid (1200), the building
// layer holding the map-object views (1300), the animation layer (1400) and
// the layer of the object moved (1500).

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKGameIsoStageLayer : public engine2d::CCLayer {
 public:
  /// The building layer (tag 1300): the map-object views are its children.
  engine2d::CCNode* getBuildingLayer();
  /// The movable layer (tag 1500): the object being moved is its child with
  /// tag 1501.
  engine2d::CCNode* getMovableLayer();
  /// The part of the stage visible in the window, in stage points.
  virtual engine2d::CCRect getViewPort();
  /// The visible part widened for lazy skin creation.
  virtual engine2d::CCRect getInitViewPort();
  /// The map objects whose footprint reaches outside the tile grid.
  void setOutTileObject(TKIsoEntity* entity);
  void removeOutTileObject(TKIsoEntity* entity);
  /// Ends any move of an object in progress.
  void forceStopMoveEntity();
  /// A new autoreleased array of the building layer's map-object views whose
  /// item id is the number `itemIdText` holds.
  engine2d::CCArray* getEntitiesByItemId(const std::string& itemIdText);
};

}  // namespace TillKeep

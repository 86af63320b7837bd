// Stand-in until the real class lands: a stage without map objects.

#include "View/Layer/TKGameIsoStageLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

engine2d::CCNode* TKGameIsoStageLayer::getBuildingLayer() {
  pendingFeature("farm stage");
  return nullptr;
}

engine2d::CCNode* TKGameIsoStageLayer::getMovableLayer() {
  pendingFeature("farm stage");
  return nullptr;
}

void TKGameIsoStageLayer::forceStopMoveEntity() { pendingFeature("farm stage"); }

engine2d::CCArray* TKGameIsoStageLayer::getEntitiesByItemId(const std::string&) {
  pendingFeature("farm stage");
  return engine2d::CCArray::create();
}

// Without a stage everything counts as on screen.
engine2d::CCRect TKGameIsoStageLayer::getViewPort() {
  return engine2d::CCRect(-1e9f, -1e9f, 2e9f, 2e9f);
}

engine2d::CCRect TKGameIsoStageLayer::getInitViewPort() { return getViewPort(); }

void TKGameIsoStageLayer::setOutTileObject(TKIsoEntity*) {}

void TKGameIsoStageLayer::removeOutTileObject(TKIsoEntity*) {}

}  // namespace TillKeep

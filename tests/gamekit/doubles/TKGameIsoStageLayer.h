#pragma once
// Test double of the farm stage: the layers 1100 to 1500 (the building layer
// the test fills with views); the game controller double hands the stage
// out.

#include <vector>

#include "View/Layer/TKGameIsoStageLayer.h"

namespace gamekit {
/// The one stage (made on first use).
TillKeep::TKGameIsoStageLayer* isoStage();
/// Takes every view off the building layer; clears the record.
void resetIsoStage();
/// forceStopMoveEntity calls since the last reset.
int forceStopMoveCalls();
/// The viewport rectangles the stage reports (reset: everything visible).
void setIsoStageViewPorts(const engine2d::CCRect& viewPort, const engine2d::CCRect& initViewPort);
/// The objects listed as reaching outside the tile grid, in order.
std::vector<TillKeep::TKIsoEntity*>& outTileObjects();
}  // namespace gamekit

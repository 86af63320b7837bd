#pragma once
// Test double of the farm stage: a building layer the test fills with views;
// the game controller double hands the stage out.

#include "View/Layer/TKGameIsoStageLayer.h"

namespace gamekit {
/// The one stage (made on first use).
TillKeep::TKGameIsoStageLayer* isoStage();
/// Takes every view off the building layer.
void resetIsoStage();
}  // namespace gamekit

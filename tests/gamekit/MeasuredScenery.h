#pragma once
// The farm's scenery rows the layout is measured by (roads, the track, the
// river with its bridge and waterfall, the mine holes), for the scenery
// layer's layout and picture tests.

#include "View/Layer/IsoStage/TKLayerBG.h"

namespace gamekit {

/// The rows: group, frame, position and scales of every measured piece.
TillKeep::TKLayerBG::Scenery measuredScenery();

}  // namespace gamekit

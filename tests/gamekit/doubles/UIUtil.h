#pragma once
// Test double of the layer-stack helpers: containers are the nodes a test
// registers by number (no game scene needed); the label helpers fit, dress
// and outline labels as the game's do.

#include "Util/UIUtil.h"

namespace gamekit {

/// Makes `node` the container of that number (not retained; null removes).
void setContainer(int tag, engine2d::CCNode* node);
/// No container at all.
void resetContainers();

}  // namespace gamekit

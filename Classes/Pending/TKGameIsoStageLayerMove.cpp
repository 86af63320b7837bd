// Stand-in until moving objects on the stage lands: nothing is ever moved.

#include "View/Layer/TKGameIsoStageLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKGameIsoStageLayer::forceStopMoveEntity() { pendingFeature("moving objects"); }

}  // namespace TillKeep

// Recording double of moving objects on the stage: counts the calls that
// end a move.

#include "gamekit/GameSceneKit.h"

namespace {
int g_forceStops = 0;
}

namespace gamekit {
int forceStopMoveCalls() { return g_forceStops; }
void resetForceStopMoveCalls() { g_forceStops = 0; }
}  // namespace gamekit

namespace TillKeep {

void TKGameIsoStageLayer::forceStopMoveEntity() { ++g_forceStops; }

}  // namespace TillKeep

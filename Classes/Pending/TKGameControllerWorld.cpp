// Stand-in: the game controller's world members (placing and clearing the
// shown farm, going home).

#include "Controller/TKGameController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKGameController::addPlayerMapObjects(TKPlayer*) { pendingFeature("world building"); }
void TKGameController::loadWorld(bool, bool) { pendingFeature("going home"); }
void TKGameController::_clearCurData() { pendingFeature("clearing the world"); }

}  // namespace TillKeep

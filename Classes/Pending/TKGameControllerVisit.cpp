// Stand-in: the game controller's visit of a neighbour's farm.

#include "Controller/TKGameController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKGameController::visitNeighbor(int, const std::string&, bool) {
  pendingFeature("neighbour visits");
}

}  // namespace TillKeep

// Test double of the game controller's visit of a neighbour's farm: each call
// is recorded in the feature log ("TKGameController::visitNeighbor(42)").

#include "Controller/TKGameController.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void TKGameController::visitNeighbor(int gameuid, const std::string&, bool) {
  gamekit::featureCalls().add("TKGameController::visitNeighbor(" + std::to_string(gameuid) + ")");
}

}  // namespace TillKeep

// Test double of the game controller's friend list: each call is recorded
// in the feature log ("TKGameController::doLoadFriendData(0)").

#include "Controller/TKGameController.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void TKGameController::doLoadFriendData(bool force) {
  gamekit::featureCalls().add(std::string("TKGameController::doLoadFriendData(") +
                              (force ? "1" : "0") + ")");
}

}  // namespace TillKeep

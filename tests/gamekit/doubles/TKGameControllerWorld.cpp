// Test double of the game controller's world members (placing and clearing
// the shown farm, going home, the friend list): each call is recorded in the
// feature log ("TKGameController::_clearCurData", "...::loadWorld(0,0)").

#include "Controller/TKGameController.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void TKGameController::addPlayerMapObjects(TKPlayer* player) {
  gamekit::featureCalls().add(std::string("TKGameController::addPlayerMapObjects(") +
                              (player == nullptr ? "null" : "player") + ")");
}

void TKGameController::loadWorld(bool showLoading, bool reopen) {
  gamekit::featureCalls().add(std::string("TKGameController::loadWorld(") +
                              (showLoading ? "1" : "0") + "," + (reopen ? "1" : "0") + ")");
}

void TKGameController::_clearCurData() {
  gamekit::featureCalls().add("TKGameController::_clearCurData");
}

void TKGameController::doLoadFriendData(bool force) {
  gamekit::featureCalls().add(std::string("TKGameController::doLoadFriendData(") +
                              (force ? "1" : "0") + ")");
}

}  // namespace TillKeep

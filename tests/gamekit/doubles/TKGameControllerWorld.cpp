// Test double of the game controller's world members (placing and clearing
// the shown farm, going home): each call is recorded in the
// feature log ("TKGameController::_clearCurData", "...::loadWorld(0,0)");
// clearing the world under the loading popup is logged "loadScreen shown"
// first.

#include "Controller/TKGameController.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/Loading/loadScreen.h"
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
  // A relogin that shows the loading popup has it up by now.
  if (dynamic_cast<loadScreen*>(TKPopupManager::shared()->getCurrentPopup()) != nullptr) {
    gamekit::featureCalls().add("loadScreen shown");
  }
  gamekit::featureCalls().add("TKGameController::_clearCurData");
}

}  // namespace TillKeep

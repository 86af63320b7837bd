// Developer panel actions for the guard dog: the local game server gives
// the farm its herding dog (its control request, which the local play script
// allows; the farm is loaded again), and the dog's purchase dialog opens as
// a tap on the dog does.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"

namespace TillKeep {

void addDevPanelGuardEntries() {
  TKDevPanel::addEntry("Guard dog", "Give the farm the herding dog", [] {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    if (me == nullptr || me->gameuid == 0) return;
    postDevControl("/control/dog", "{\"gameuid\":" + std::to_string(me->gameuid) + "}",
                   "no herding dog (the local server?)");
  });
  TKDevPanel::addEntry("Guard dog", "Open the guard dog's offer", [] {
    if (!TKGuardController::shared()->getOpenGuard()) return;
    TKPopupManager::shared()->showPopup(TKGuardLayer::shared(), true, nullptr, nullptr, true);
  });
}

}  // namespace TillKeep

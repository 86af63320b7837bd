// Developer panel action for the herding dog: the local game server gives
// the farm its dog (its control request, which the local play script
// allows; the farm is loaded again) until the seven-day rewards give it. A
// tap on the dog then offers the guard dog.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"

namespace TillKeep {

void addDevPanelGuardEntries() {
  TKDevPanel::addEntry("Guard dog", "Give the farm the herding dog", [] {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    if (me == nullptr || me->gameuid == 0) return;
    postDevControl("/control/dog", "{\"gameuid\":" + std::to_string(me->gameuid) + "}",
                   "no herding dog (the local server?)");
  });
}

}  // namespace TillKeep

// Developer panel action for the thank-you letters: gives the farm twelve
// letters on the local game server (its control request; the player logs in
// again) to try an exchange from the friend mailbox's letter book.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"

namespace TillKeep {

void addDevPanelLettersEntries() {
  const char* group = "Thank-you letters";
  TKDevPanel::addEntry(group, "Give the farm 12 letters", [] {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    if (me == nullptr || me->gameuid == 0) return;
    postDevControl("/control/player",
                   "{\"gameuid\":" + std::to_string(me->gameuid) +
                       ",\"login\":{\"giftCard\":12}}",
                   "no letters (the local server?)", true);
  });
}

}  // namespace TillKeep

// Developer panel actions for the thank-you letters until the friend
// mailbox's exchange button opens the letter book: open the book, and give
// the farm twelve letters on the local game server (its control request;
// the player logs in again) to try an exchange.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"

namespace TillKeep {

void addDevPanelLettersEntries() {
  const char* group = "Thank-you letters";
  TKDevPanel::addEntry(group, "Open the letter book", [] {
    TKPopupManager::shared()->showPopup(TKThanksLetterLayer::shared(), true, nullptr, nullptr,
                                        true);
  });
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

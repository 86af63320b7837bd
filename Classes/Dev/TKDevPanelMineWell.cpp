// Developer panel action for trying the mine and the wishing well: raises the
// farm of the local game server to the level that opens them, with coins and
// cash (its control request, which the local play script allows). The mine is
// opened, dug and collected through its taps, the wishing well through its own
// dialogs.

#include <algorithm>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"

namespace TillKeep {

namespace {

const char* const kMine = "Mine";

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

void raiseFarm() {
  TKPlayer* player = me();
  if (player == nullptr || player->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(player->gameuid) +
                           ",\"login\":{\"level\":\"24\",\"exp\":\"11600\",\"coin\":\"" +
                           std::to_string(std::max(player->coin, 8000)) + "\",\"points\":\"" +
                           std::to_string(std::max(player->points, 200)) + "\"}}";
  // The player's own record changed: log in again so that the HUD and the
  // player take the server's level, coins and cash.
  postDevControl("/control/player", body, "the game server changed nothing (is it the local one?)",
                 true);
}

}  // namespace

void addDevPanelMineWellEntries() {
  TKDevPanel::addEntry(kMine, "Raise the farm to level 24 with coins and cash", raiseFarm);
}

}  // namespace TillKeep

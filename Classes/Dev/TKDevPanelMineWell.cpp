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
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKLevelDefault.h"
#include "engine2d.h"

namespace TillKeep {

namespace {

const char* const kMine = "Mine";

constexpr int kMineLevel = 24;

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

// The experience at which `level` begins: where the level below ends. More
// would make the game level the farm up again at once.
int experienceAtStartOf(int level) {
  for (TKLevelDefault* row : TKModelRows::levelRows()) {
    if (TKModelRows::idOf(row) == level - 1) return std::max(0, TKModelRows::getLevelupexp(row));
  }
  return 0;
}

void raiseFarm() {
  TKPlayer* player = me();
  if (player == nullptr || player->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(player->gameuid) +
                           ",\"login\":{\"level\":\"" + std::to_string(kMineLevel) +
                           "\",\"exp\":\"" + std::to_string(experienceAtStartOf(kMineLevel)) +
                           "\",\"coin\":\"" +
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

// Developer panel action for the monkey thief: a monkey comes by itself at
// most once a game day; this lets one come now on the local game server (its
// control request, which the local play script allows) and loads the farm
// again. The monkey is then driven off, caught or collected through its tap
// menu.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Monkey";

void bringMonkey() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr || me->gameuid == 0) return;
  const std::string body = "{\"gameuid\":" + std::to_string(me->gameuid) + "}";
  postDevControl("/control/monkey", body,
                 "no monkey came (a built workshop and the local server?)");
}

}  // namespace

void addDevPanelMonkeyEntries() {
  TKDevPanel::addEntry(kGroup, "Let a monkey come to a workshop", [] { bringMonkey(); });
}

}  // namespace TillKeep

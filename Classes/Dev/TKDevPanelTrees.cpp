// Developer panel actions for the event mushroom trees: the game server grows
// none by itself yet, so an action puts one on the farm of the local game
// server (its control request, which the local play script allows) and
// reloads the farm. Fruit trees and pastures come from the shop.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"

namespace TillKeep {

namespace {

int nextSpot() {
  static int n = 0;
  return n++;
}

void place(const std::string& list, const std::string& fields) {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (me == nullptr || me->gameuid == 0) return;
  const int k = nextSpot();
  const std::string body = "{\"gameuid\":" + std::to_string(me->gameuid) + ",\"list\":\"" +
                           list + "\",\"entry\":{\"iso_x\":\"" + std::to_string(30 + 5 * (k % 6)) +
                           "\",\"iso_y\":\"" + std::to_string(44 + 5 * (k / 6)) + "\"," + fields +
                           "}}";
  postDevControl("/control/place", body, "the game server placed nothing (is it the local one?)");
}

}  // namespace

void addDevPanelTreesEntries() {
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree", [] {
    place("activityGarbages", "\"dataid\":\"501\",\"helped_state\":\"0\"");
  });
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree a friend cut", [] {
    place("activityGarbages",
          "\"dataid\":\"502\",\"helped_state\":\"2\",\"helped_gameuid\":\"1\"");
  });
}

}  // namespace TillKeep

// Developer panel actions for fruit trees, pastures and mushroom trees. Until
// the shop can buy them, an action puts the object on the farm of the local
// game server (its control request, which the local play script allows) and
// reloads the farm. Animals come from the shop, dragged into their pasture.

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
  TKDevPanel::addEntry("Trees", "Plant a ripe apple tree", [] {
    place("buildings", "\"itemid\":\"270001\",\"plant_time\":\"now-4000\",\"harvest_cnt\":\"5\"");
  });
  TKDevPanel::addEntry("Trees", "Plant a withered apple tree", [] {
    place("buildings", "\"itemid\":\"270001\",\"plant_time\":\"now-100\",\"harvest_cnt\":\"9\"");
  });
  TKDevPanel::addEntry("Trees", "Plant a tree a friend revived", [] {
    place("buildings",
          "\"itemid\":\"270002\",\"plant_time\":\"now-100\",\"harvest_cnt\":\"9\","
          "\"helped_state\":\"2\",\"helped_uid\":\"1\"");
  });
  TKDevPanel::addEntry("Pastures", "Build a cow pasture with two cows", [] {
    place("pasture", "\"itemid\":\"250001\",\"feed_info\":\"10001:0,10001:0\"");
  });
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree", [] {
    place("activityGarbages", "\"dataid\":\"501\",\"helped_state\":\"0\"");
  });
  TKDevPanel::addEntry("Event trees", "Grow a mushroom tree a friend cut", [] {
    place("activityGarbages",
          "\"dataid\":\"502\",\"helped_state\":\"2\",\"helped_gameuid\":\"1\"");
  });
}

}  // namespace TillKeep

// Developer panel actions for the server-wide activities until the event
// board lets a player reach them: the local game server starts or ends a run
// of an activity now (its claims stay open for a while after the end), or
// counts 10 for the player in a running event; the game logs in again so
// that the new "openparams" reach the activity state.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Activities";

void control(const std::string& key, const std::string& action) {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  std::string body = "{\"key\":\"" + key + "\",\"action\":\"" + action + "\"";
  if (action == "score") {
    if (me == nullptr) return;
    body += ",\"gameuid\":" + std::to_string(me->gameuid) + ",\"score\":10";
  }
  postDevControl("/control/activity", body + "}",
                 "the game server changed no activity (is it the local one, and is it running?)",
                 true);
}

}  // namespace

void addDevPanelActivitiesEntries() {
  static const char* const kKeys[] = {"NPCOrderDoubleActivity", "orderCarDoubleReward",
                                      "TrainOrderActivity",     "ContributeActivity",
                                      "AnimalMateActivity",     "FacebookFeedActivity",
                                      "SuperPigActivity"};
  for (const char* key : kKeys) {
    const std::string name = key;
    TKDevPanel::addEntry(kGroup, "Start " + name, [name] { control(name, "start"); });
    TKDevPanel::addEntry(kGroup, "End " + name, [name] { control(name, "end"); });
  }
  for (const char* key : {"TrainOrderActivity", "ContributeActivity", "AnimalMateActivity"}) {
    const std::string name = key;
    TKDevPanel::addEntry(kGroup, "Score 10 in " + name, [name] { control(name, "score"); });
  }
}

}  // namespace TillKeep

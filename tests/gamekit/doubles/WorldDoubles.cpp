/*
 * Keeps one shared WorldDoubles for the doubles of the world's managers and views, and a reset
 * that also clears the mine manager's flags and locked mine. withoutWorldSteps takes those
 * managers' calls out of a feature log, so tests see only the steps around them. A namespace-scope
 * object registers recordWorldStep with TKGameController during static initialization, before any
 * test runs. From then on, each world step the controller reports goes into featureCalls, with the
 * controller's class name added when the step carries none.
 */
#include "gamekit/doubles/WorldDoubles.h"

#include "Controller/TKGameController.h"
#include "Controller/TKMineManager.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace gamekit {

WorldDoubles& worldDoubles() {
  static WorldDoubles doubles;
  return doubles;
}
void resetWorldDoubles() {
  // Assigning a default-constructed value resets every field at once: the deque and vectors empty,
  // counters and times 0, orderBuilding null.
  worldDoubles() = WorldDoubles();
  // The mine manager is a shared instance that outlives each test, so its flags and mine would
  // otherwise carry over into the next test.
  TillKeep::TKMineManager* mines = TillKeep::TKMineManager::shared();
  mines->setHasMine(false);
  mines->setHasWishWill(false);
  mines->setNeiborHasWishWill(false);
  mines->setMine(nullptr);
}

std::vector<std::string> withoutWorldSteps(const std::vector<std::string>& calls) {
  static const char* const kSteps[] = {
      "TKTrainManager::",         "TKMineManager::",          "TKChestManager::loadRewardBox",
      "TKFishController::addFishBuild", "TKExpandArchManager::", "TKMonkeyManager::start",
      "TKActivityManager::start", "PetManger::start",         "PetManger::stop",
      "PetManger::addHerdingdog", "TKPeddlersManager::",      "TKNpcManager::start",
      "TKNpcManager::stop",       "TKHitAnimalMananger::start", "TKHitAnimalMananger::stop",
      "TKMsgManager::",           "TKNewTutorialManager::start",
      "TKNewTutorialManager::stop", "TKTutorialManager::stop", "TKExpanedWallController::",
      "TKIsoDecLinkController::"};
  std::vector<std::string> out;
  for (const std::string& call : calls) {
    bool step = false;
    // rfind(prefix, 0) only matches at position 0, so this is a prefix test:
    // "TKMineManager::addLockedMine" is dropped, while "TKGameController::_clearCurData" is kept.
    for (const char* prefix : kSteps) step = step || call.rfind(prefix, 0) == 0;
    if (!step) out.push_back(call);
  }
  return out;
}

namespace {
// The controller's world steps go into the feature log
// ("TKGameController::_clearCurData"); clearing the world under the loading
// popup is logged "loadScreen shown" first.
void recordWorldStep(const char* step) {
  const std::string name(step);
  // The extra line is written only when the step is _clearCurData and the popup manager's current
  // popup is a loadScreen; any other popup, or none, adds nothing.
  if (name == "_clearCurData" &&
      dynamic_cast<TillKeep::loadScreen*>(TillKeep::TKPopupManager::shared()->getCurrentPopup()) !=
          nullptr) {
    featureCalls().add("loadScreen shown");
  }
  // A manager's step comes with its class name.
  featureCalls().add(name.find("::") != std::string::npos ? name : "TKGameController::" + name);
}
// Constructing g_install registers the listener once per test program, with no setup call needed
// in tests.
struct InstallListener {
  InstallListener() { TillKeep::TKGameController::setWorldStepListener(recordWorldStep); }
} g_install;
}  // namespace

}  // namespace gamekit

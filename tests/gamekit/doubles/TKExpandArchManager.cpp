// Recording double of the TKExpandArchManager: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKExpandArchManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKExpandArchManager* TKExpandArchManager::shared() {
  static TKExpandArchManager* s_instance = new TKExpandArchManager();
  return s_instance;
}
std::string TKExpandArchManager::getUnlockBuildId() { return gamekit::worldDoubles().unlockBuildId; }
void TKExpandArchManager::setUnlockBuildId(const std::string& ids) {
  gamekit::worldDoubles().unlockBuildId = ids;
}
void TKExpandArchManager::addUnlockArch() { gamekit::featureCalls().add("TKExpandArchManager::addUnlockArch"); }
void TKExpandArchManager::stop() { gamekit::featureCalls().add("TKExpandArchManager::stop"); }

}  // namespace TillKeep

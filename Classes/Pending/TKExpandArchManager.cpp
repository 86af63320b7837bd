// Stand-in until the real class lands.

#include <string>

#include "Controller/TKExpandArchManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

namespace {
// Holds the unlocked build ids exactly as given to setUnlockBuildId; empty until the first set.
std::string g_unlocked;
}  // namespace

TKExpandArchManager* TKExpandArchManager::shared() {
  static TKExpandArchManager* s_instance = new TKExpandArchManager();
  return s_instance;
}
// Returns a copy of the string last stored, so a set followed by a get gives back the same ids.
std::string TKExpandArchManager::getUnlockBuildId() { return g_unlocked; }
void TKExpandArchManager::setUnlockBuildId(const std::string& ids) { g_unlocked = ids; }
// Logs "expansion arches" once and adds nothing.
void TKExpandArchManager::addUnlockArch() { pendingFeature("expansion arches"); }
void TKExpandArchManager::stop() {}

}  // namespace TillKeep

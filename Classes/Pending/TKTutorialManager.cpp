// Stand-in until the real class lands.

#include "Controller/TKTutorialManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// The manager is made on the first call and kept for the process.
TKTutorialManager* TKTutorialManager::shared() {
  static TKTutorialManager* s_instance = new TKTutorialManager();
  return s_instance;
}
// Each tick and each start calls pendingFeature, and stop does nothing, so start and stop may come
// in any order.
void TKTutorialManager::onGameTick() { pendingFeature("feature guides"); }
void TKTutorialManager::stop() {}
void TKTutorialManager::start() { pendingFeature("feature guides"); }

}  // namespace TillKeep

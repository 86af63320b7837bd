// Stand-in until the real class lands.

#include "Controller/TKNewTutorialManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one manager on the first call and shares it with all callers.
TKNewTutorialManager* TKNewTutorialManager::shared() {
  static TKNewTutorialManager* s_instance = new TKNewTutorialManager();
  return s_instance;
}
// Each tick and start only pass the feature name to pendingFeature; no tutorial step runs.
void TKNewTutorialManager::onGameTick() { pendingFeature("newbie tutorial"); }
void TKNewTutorialManager::start() { pendingFeature("newbie tutorial"); }

}  // namespace TillKeep

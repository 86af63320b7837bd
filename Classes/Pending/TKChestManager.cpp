// Stand-in until the real class lands.

#include "Controller/TKChestManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKChestManager* TKChestManager::shared() {
  static TKChestManager* s_instance = new TKChestManager();
  return s_instance;
}
void TKChestManager::shakeOnclick() { pendingFeature("treasure chest"); }
void TKChestManager::loadRewardBox() { pendingFeature("treasure chest"); }

}  // namespace TillKeep

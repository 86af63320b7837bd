// Stand-in until the real class lands.

#include "Controller/TKNpcManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_instance = new TKNpcManager();
  return s_instance;
}
TKUserOrder* TKNpcManager::gettruckRewardData() {
  pendingFeature("order truck");
  return nullptr;
}

}  // namespace TillKeep

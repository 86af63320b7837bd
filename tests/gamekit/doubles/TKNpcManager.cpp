#include "gamekit/doubles/TKNpcManager.h"

#include "Model/DAO/TKUserOrder.h"

namespace {
TillKeep::TKUserOrder* g_truckReward = nullptr;
}

namespace gamekit {
void resetNpcManager() {
  CC_SAFE_RELEASE_NULL(g_truckReward);
  g_truckReward = TillKeep::TKUserOrder::create();
  g_truckReward->retain();
}
}  // namespace gamekit

namespace TillKeep {

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_instance = new TKNpcManager();
  return s_instance;
}
TKUserOrder* TKNpcManager::gettruckRewardData() {
  if (g_truckReward == nullptr) {
    gamekit::resetNpcManager();
  }
  return g_truckReward;
}

}  // namespace TillKeep

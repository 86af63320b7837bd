#include "gamekit/doubles/TKNpcManager.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

#include "Model/DAO/TKUserOrder.h"

namespace {
TillKeep::TKUserOrder* g_truckReward = nullptr;
// Whether the record was made or set; the manager makes it when it starts,
// after which a test may set it to null.
bool g_made = false;
}  // namespace

namespace gamekit {
void resetNpcManager() {
  CC_SAFE_RELEASE_NULL(g_truckReward);
  g_truckReward = TillKeep::TKUserOrder::create();
  g_truckReward->retain();
  g_made = true;
}
}  // namespace gamekit

namespace TillKeep {

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_instance = new TKNpcManager();
  return s_instance;
}
TKUserOrder* TKNpcManager::gettruckRewardData() {
  if (!g_made) {
    gamekit::resetNpcManager();
  }
  return g_truckReward;
}

void TKNpcManager::settruckRewardData(TKUserOrder* data) {
  CC_SAFE_RETAIN(data);
  CC_SAFE_RELEASE(g_truckReward);
  g_truckReward = data;
  g_made = true;
}
void TKNpcManager::start() { gamekit::featureCalls().add("TKNpcManager::start"); }
void TKNpcManager::stop() { gamekit::featureCalls().add("TKNpcManager::stop"); }
TKIsoUnmoveable* TKNpcManager::getorderBuilding() { return gamekit::worldDoubles().orderBuilding; }
void TKNpcManager::setorderBuilding(TKIsoUnmoveable* building) {
  gamekit::worldDoubles().orderBuilding = building;
}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_instance = new TKNpcManager();
  return s_instance;
}
// An empty truck reward order: callers read it without a null check.
TKUserOrder* TKNpcManager::gettruckRewardData() {
  pendingFeature("order truck");
  static TKUserOrder* s_order = [] {
    TKUserOrder* order = TKUserOrder::create();
    order->retain();
    return order;
  }();
  return s_order;
}
void TKNpcManager::settruckRewardData(TKUserOrder*) { pendingFeature("order truck"); }
bool TKNpcManager::getIsFirstTruck() { return false; }
void TKNpcManager::setIsFirstTruck(bool) { pendingFeature("order truck"); }
void TKNpcManager::addTruck() { pendingFeature("order truck"); }
void TKNpcManager::addBanker() { pendingFeature("banker"); }

}  // namespace TillKeep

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
void TKNpcManager::start() { pendingFeature("farm visitors"); }
void TKNpcManager::stop() {}
namespace {
TKIsoUnmoveable* g_orderBuilding = nullptr;
}  // namespace
TKIsoUnmoveable* TKNpcManager::getorderBuilding() { return g_orderBuilding; }
void TKNpcManager::setorderBuilding(TKIsoUnmoveable* building) { g_orderBuilding = building; }

}  // namespace TillKeep

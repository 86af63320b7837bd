// Inactive stand-in of the visiting characters' manager until it lands: it
// holds an empty truck reward order and nothing else.
#include "Controller/TKNpcManager.h"

#include "Model/DAO/TKUserOrder.h"

namespace TillKeep {

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_manager = new TKNpcManager();
  return s_manager;
}

TKUserOrder* TKNpcManager::gettruckRewardData() {
  static TKUserOrder* s_order = [] {
    TKUserOrder* order = TKUserOrder::create();
    order->retain();
    return order;
  }();
  return s_order;
}

}  // namespace TillKeep

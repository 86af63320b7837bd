#pragma once
// The truck orders: collecting the truck's reward, completing an order and
// the order states the order-car building shows.

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder;

class OrderUtil {
 public:
  /// Collects the truck's pending reward (comes back through the visitor
  /// manager's truckRewardBack).
  static void getOrderReward();
  /// True when the package holds what the order asks for.
  static bool isOrderReady(TKUserOrder* order);
  /// True while the order is in its cool-down.
  static bool isCoolOrder(TKUserOrder* order);
  /// Completes the selected truck order; `done` runs with the reply.
  static void doCompleteAction(engine2d::CCCallFuncO* done, int useCash);
  /// Handles the reply of a completed truck order.
  static void finishBack(engine2d::CCObject* result);

 private:
  OrderUtil() = delete;
};

}  // namespace TillKeep

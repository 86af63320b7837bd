#pragma once
// The truck orders' rules: the order texts with the merchant buff's
// doubling, readiness of an order, the delivery of the selected order
// (package, truck loading, the reward the truck carries, "order/OrderFinish")
// and its reply, which puts the slot's next order in place. A refused
// delivery is undone: the goods go back and the truck's load is restored.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGameSession;
class TKUserOrder;

class OrderUtil {
 public:
  /// The order being delivered (a record of the session's truck order
  /// list, not owned); set by the order dialog before each delivery.
  static TKUserOrder* selectTab;
  /// While set, the next reward parse doubles nothing (it clears it).
  static bool skipBuffOnce;

  /// "key:value" pieces into a dictionary of CCString values; the merchant
  /// buff 1 doubles "coin", buff 2 "exp" while it runs.
  static engine2d::CCDictionary* getOneOrderOutput(std::string text);
  /// True when the package holds every asked item in full.
  static bool isOrderReady(TKUserOrder* order);
  /// True while the slot waits for its next order.
  static bool isCoolOrder(TKUserOrder* order);
  /// True when the truck orders together ask more of the item than the
  /// package holds.
  static bool lackedInCarOrder(const std::string& itemId);
  /// Every pending order input, each followed by ",".
  static engine2d::CCString* order_input_all();
  /// Orders of the types 3, 5 and 6, and of type 5.
  static int ore_order_count();
  static int points_order_count();

  /// Delivers `selectTab`; `done` gets the reply (finishBack without one).
  static void doCompleteAction(engine2d::CCCallFuncO* done, int useCash);
  static void deleteNeedMaterial();
  static void doInputAnimation();
  static void giveReward();
  /// Applies the reply of "order/OrderFinish": the slot's next order.
  static void finishBack(engine2d::CCObject* result);
  /// Lets the truck pay out the reward it carries.
  static void getOrderReward();

  /// Puts a reply's order fields into `order` (cool_time 0); the visitor
  /// kind only for order types 1 and 3 when `withVisitor`.
  static void applyOrderData(TKUserOrder* order, engine2d::CCDictionary* data, bool withVisitor);
  /// The merchant buff `id` runs now.
  static bool buffActive(int id);
  /// The truck order list of the session (null without one).
  static engine2d::CCArray* orders();

 private:
  OrderUtil() = delete;
};

}  // namespace TillKeep

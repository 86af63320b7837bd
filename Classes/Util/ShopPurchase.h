#pragma once
// A purchase made in the shop, as the screen applied it at once: the cash
// and coins taken (coins given count negative), the package items added and
// the package offer marked bought. The command's reply may name its own
// price ("cost": the cash as a number, or {"points", "coin"} taken): the
// purses then follow the server. A refusal undoes exactly what was applied.
//
//   ShopPurchase* purchase = ShopPurchase::create();
//   purchase->cashCharged = 3;  p->updateCashAndCoin(3, 0);
//   purchase->attachTo(command);  command->doSend();

#include <utility>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;

class ShopPurchase : public engine2d::CCObject {
 public:
  static ShopPurchase* create();

  /// Makes this purchase the command's success and fail callbacks.
  void attachTo(TKNetCommand* command);
  /// The reply: a price the server named replaces the one applied.
  void onReply(engine2d::CCObject* result);
  /// The refusal: the purses, the package and the offer as they were.
  void onRefused(engine2d::CCObject* result);

  /// What the purchase is of (for the log).
  int itemId = 0;
  int cashCharged = 0;
  /// Coins taken; negative for coins the purchase gave.
  int coinsCharged = 0;
  /// (item id, count) added to the package.
  std::vector<std::pair<int, int>> items;
  /// The package offer marked bought (0: none).
  int offerId = 0;
};

}  // namespace TillKeep

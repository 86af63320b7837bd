#pragma once
// The shop's checks on an object dropped from it.

namespace TillKeep {

class TKIsoEntity;

class ShopUtil {
 public:
  /// Can the player pay for the dropped object: a stored copy is free; a
  /// material price needs each material in the package; otherwise the coins
  /// and the cash (a sale price replaces the cash) the purchase takes.
  static bool checkCanBuy(TKIsoEntity* entity);
};

}  // namespace TillKeep

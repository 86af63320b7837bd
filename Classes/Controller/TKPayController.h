#pragma once
// Payments: the store's purchase flow or the game's own.

namespace TillKeep {

class TKPayController {
 public:
  static TKPayController* shared();
  /// Pays through the game's own payment pages from now on.
  void swithToVornPay();
};

}  // namespace TillKeep

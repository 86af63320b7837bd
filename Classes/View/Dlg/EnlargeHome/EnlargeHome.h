#pragma once
// The land-expansion dialog: the price of one locked patch and its purchase.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKisoExpaned;

class EnlargeHome : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static EnlargeHome* shared();
  /// Fills the dialog for `patch`.
  void initData(TKisoExpaned* patch);
};

}  // namespace TillKeep

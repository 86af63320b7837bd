#pragma once
// The recharge-activity dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKRechargeActiveDlg : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKRechargeActiveDlg* shared();
};

}  // namespace TillKeep

#pragma once
// The gift-package offer dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKRechargePkg : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKRechargePkg* shared();
};

}  // namespace TillKeep

#pragma once
// The limited-sale dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKLimitDlg : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKLimitDlg* shared();
};

}  // namespace TillKeep

#pragma once
// The help and feedback dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKHelpLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKHelpLayer* shared();
};

}  // namespace TillKeep

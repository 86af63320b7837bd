#pragma once
// The growth-fund dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKGrowthFundLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKGrowthFundLayer* shared();
};

}  // namespace TillKeep

#pragma once
// The ten-day discount offer dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKDiscountLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKDiscountLayer* shared();
};

}  // namespace TillKeep

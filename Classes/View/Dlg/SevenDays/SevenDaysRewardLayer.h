#pragma once
// The seven-day login reward dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class SevenDaysRewardLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static SevenDaysRewardLayer* shared();
};

}  // namespace TillKeep

#pragma once
// The growth-fund offer, opened from the HUD or by the banker.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoPlayerNpc;

class TKGrowthFundLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKGrowthFundLayer* shared();
  /// Opens the dialog for the banker.
  virtual void show(TKIsoPlayerNpc* banker);
};

}  // namespace TillKeep

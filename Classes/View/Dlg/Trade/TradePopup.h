#pragma once
// The market-stall dialog: a friend's stalls on a visit, the player's own at
// home.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TradePopup : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TradePopup* shared();
};

}  // namespace TillKeep

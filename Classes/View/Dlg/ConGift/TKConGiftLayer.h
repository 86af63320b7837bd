#pragma once
// The gifts for charm: decorations the player buys with cash and sends to
// the owner of the farm being visited.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConGiftLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKConGiftLayer* shared();
};

}  // namespace TillKeep

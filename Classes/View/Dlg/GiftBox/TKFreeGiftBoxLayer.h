#pragma once
// The gift-box dialog: sign-in calendar, reward codes and free gifts.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKFreeGiftBoxLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKFreeGiftBoxLayer* shared();
};

}  // namespace TillKeep

#pragma once
// The charm-ranking dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKCharmRankLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKCharmRankLayer* shared();
};

}  // namespace TillKeep

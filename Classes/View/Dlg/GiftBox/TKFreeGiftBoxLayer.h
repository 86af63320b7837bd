#pragma once
// The free gift box dialog, opened from the HUD or from the gift building.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKFreeGiftBoxLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKFreeGiftBoxLayer* shared();
  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }
  /// The building the dialog works for.
  virtual void setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep

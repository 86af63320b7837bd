#pragma once
// The storage dialog of the silo (seeds) and the barn (materials).

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class StorageLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static StorageLayer* shared();
  /// The seed or the material storage; each answers the dialog.
  StorageLayer* setSeedStorage();
  StorageLayer* setMaterialStorage();
  /// Opens on the upgrade page.
  StorageLayer* setUpgradeLayer();
  /// The storage building the dialog is about.
  StorageLayer* setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep

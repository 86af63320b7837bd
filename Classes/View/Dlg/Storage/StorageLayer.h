#pragma once
// The storage dialog of the two barns (the silo for seeds, the barn for
// materials): the list of what a barn holds and the page that upgrades its
// capacity.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class StorageLayer : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static StorageLayer* shared();
  /// The seed or the material storage; each answers the dialog.
  StorageLayer* setSeedStorage();
  StorageLayer* setMaterialStorage();
  /// Opens on the list of items.
  StorageLayer* setNormalLayer();
  /// Opens on the upgrade page.
  StorageLayer* setUpgradeLayer();
  /// The barn the dialog is about.
  StorageLayer* setBuilding(TKIsoEntity* building);
};

}  // namespace TillKeep

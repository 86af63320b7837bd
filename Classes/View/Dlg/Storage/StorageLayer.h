#pragma once
// The storage dialog of the two barns: the list of what a barn holds and the
// page that upgrades its capacity.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class StorageLayer : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static StorageLayer* shared();
  /// The seed barn's page.
  void setSeedStorage();
  /// The material barn's page.
  void setMaterialStorage();
  /// The list of items (not the upgrade page).
  void setNormalLayer();
  /// The barn the dialog was opened for.
  void setBuilding(TKIsoEntity* barn);
};

}  // namespace TillKeep

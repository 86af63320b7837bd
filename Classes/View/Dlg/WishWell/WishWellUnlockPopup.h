#pragma once
// The wishing well's unlock dialog: takes the materials and the cash that
// open the well, then asks the well to open.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoWishingWell;

class WishWellUnlockPopup : public GameUIFactory {
 public:
  /// The dialog; null while the dialog is not available.
  static WishWellUnlockPopup* shared();
  /// The well the dialog works on (not retained).
  void setBuild(TKIsoWishingWell* well) { build = well; }
  TKIsoWishingWell* getBuild() const { return build; }

 protected:
  TKIsoWishingWell* build = nullptr;
};

}  // namespace TillKeep

#pragma once
// The wishing well's wish dialog: its slots, the star level, the speed-up
// and the extra slots.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoWishingWell;

class WishWellVowPopup : public GameUIFactory {
 public:
  /// The dialog; null while the dialog is not available.
  static WishWellVowPopup* shared();
  /// The well the dialog works on (not retained).
  void setBuild(TKIsoWishingWell* well) { build = well; }
  TKIsoWishingWell* getBuild() const { return build; }

 protected:
  TKIsoWishingWell* build = nullptr;
};

}  // namespace TillKeep

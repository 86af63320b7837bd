#pragma once
// The winnower's gift dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKWinnowerGivePopup : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static TKWinnowerGivePopup* shared();
};

}  // namespace TillKeep

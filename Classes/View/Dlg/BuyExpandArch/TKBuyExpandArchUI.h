#pragma once
// The purchase dialog of an expansion arch.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKBuyExpandArchUI : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static TKBuyExpandArchUI* shared();
  /// The arch offered.
  void setItemID(int itemId);
};

}  // namespace TillKeep

#pragma once
// The winnower's repair dialog, shown while the social network is not connected.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKWinnowerRepairPopup : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static TKWinnowerRepairPopup* shared();
  void setType(int type);
};

}  // namespace TillKeep

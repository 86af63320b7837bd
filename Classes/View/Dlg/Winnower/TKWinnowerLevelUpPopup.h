#pragma once
// The windmill's level-up dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKWinnowerLevelUpPopup : public GameUIFactory {
 public:
  /// The dialog, made on first use; null while the dialog is not built.
  static TKWinnowerLevelUpPopup* shared();
  /// 1: opened because today's helps are collected.
  void setType(int type);
};

}  // namespace TillKeep

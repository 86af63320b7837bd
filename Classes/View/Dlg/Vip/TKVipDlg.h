#pragma once
// The VIP dialog: cards and their functions.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKVipDlg : public engine2d::CCObject {
 public:
  static TKVipDlg* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep

#pragma once
// The dialog of a gift-card reward waiting in the gift building.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class giftCardRewardDlg : public engine2d::CCObject {
 public:
  static giftCardRewardDlg* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep

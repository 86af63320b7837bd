#pragma once
// The market dialog: the player's stalls, or a visited friend's.

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TradePopup : public engine2d::CCObject {
 public:
  static TradePopup* shared();
  /// The dialog as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep

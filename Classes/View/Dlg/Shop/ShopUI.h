#pragma once
// The shop dialog.

#include "engine2d.h"

namespace TillKeep {

class ShopUI : public engine2d::CCLayer {
 public:
  static ShopUI* shared();
  /// Rebuilds the shop's tab lists from the catalogue's shop item list.
  void refreshItemData();
  /// Whether the shop is on screen.
  static bool getIsShopShow();
};

}  // namespace TillKeep

#pragma once
// What tests read of the shop: where it was told to scroll, how many times
// it rebuilt its tab lists since the last reset, and whether it counts as on
// screen (tests without a stage set that).

#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {
struct ShopScroll {
  int tab = -1;
  int itemId = 0;
  bool flag = false;
};
/// The shop's tab, target item and scroll-animation flag.
ShopScroll shopScroll();
/// How many times the shop rebuilt its tab lists since resetShopUI().
int shopRefreshes();
/// Clears the target item and the animation flag, selects the first tab.
void resetShop();
/// resetShop(), the rebuild count from now, and the shop off screen.
void resetShopUI();
void setShopShowing(bool showing);
}  // namespace gamekit

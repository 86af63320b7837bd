#pragma once
// Test double of the shop: a popup over the test layout "ui_test_dialog.ccbi"
// (not modal) that records where it was told to scroll and counts the
// rebuilds of its tab lists; whether it is on screen is what the test sets.

#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {
struct ShopScroll {
  int tab = -1;
  int itemId = 0;
  bool flag = false;
};
ShopScroll shopScroll();
/// How many times the shop rebuilt its tab lists.
int shopRefreshes();
void resetShop();
void resetShopUI();
void setShopShowing(bool showing);
}  // namespace gamekit

#pragma once
// Test double of the shop: a popup over the test layout "ui_test_dialog.ccbi"
// (not modal) that records where it was told to scroll.

#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {
struct ShopScroll {
  int tab = -1;
  int itemId = 0;
  bool flag = false;
};
ShopScroll shopScroll();
void resetShop();
}  // namespace gamekit

#pragma once
// Test double of the shop dialog: counts refreshItemData calls; whether it
// is on screen is what the test sets.

#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {
int shopRefreshes();
/// Also sets the shop as not shown.
void resetShopUI();
void setShopShowing(bool showing);
}  // namespace gamekit

#pragma once
// Test double of the shop dialog: counts refreshItemData calls.

#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {
int shopRefreshes();
void resetShopUI();
}  // namespace gamekit

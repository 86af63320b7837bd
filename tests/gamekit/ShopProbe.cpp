/*
 * Reads the shared shop's scroll target and rebuild count; the count is taken relative to a base
 * set by resetShopUI.
 */
#include "gamekit/ShopProbe.h"

namespace {
// Rebuild count at the last resetShopUI(); before the first reset it is 0, so the raw count is
// reported.
int g_refreshBase = 0;
}

namespace gamekit {
using TillKeep::ShopUI;

ShopScroll shopScroll() {
  ShopUI* shop = ShopUI::shared();
  return {shop->getTabIndex(), shop->getcurrentItemId(), shop->getScrollAnimated()};
}
void resetShop() { ShopUI::shared()->scrollToItem(0, 0, false); }
int shopRefreshes() { return ShopUI::shared()->getRefreshCount() - g_refreshBase; }
void resetShopUI() {
  resetShop();
  g_refreshBase = ShopUI::shared()->getRefreshCount();
  ShopUI::setIsShopShow(false);
}
void setShopShowing(bool showing) { ShopUI::setIsShopShow(showing); }
}  // namespace gamekit

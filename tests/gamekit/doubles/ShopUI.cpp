/*
 * Keeps the shop's last scroll target, a rebuild count and an on-screen flag in file statics that
 * the ShopUI members write and the gamekit accessors read.
 */
#include "gamekit/doubles/ShopUI.h"

namespace {
gamekit::ShopScroll g_scroll;
int g_refreshes = 0;
bool g_showing = false;
}

namespace gamekit {
ShopScroll shopScroll() { return g_scroll; }
// resetShop clears only the scroll, while resetShopUI clears the count and the flag, so a full
// reset needs both.
void resetShop() { g_scroll = ShopScroll(); }
int shopRefreshes() { return g_refreshes; }
void resetShopUI() {
  g_refreshes = 0;
  g_showing = false;
}
void setShopShowing(bool showing) { g_showing = showing; }
}  // namespace gamekit

namespace TillKeep {

ShopUI* ShopUI::shared() {
  static ShopUI* s_shop = [] {
    ShopUI* shop = new ShopUI();
    shop->setCCBFileName("ui_test_dialog.ccbi");
    shop->setClassName("ShopUI");
    shop->setPopupTag(2401);
    shop->setModal(false);
    return shop;
  }();
  return s_shop;
}

void ShopUI::scrollToItem(int tab, int itemId, bool flag) { g_scroll = {tab, itemId, flag}; }
void ShopUI::refreshItemData() { ++g_refreshes; }
bool ShopUI::getIsShopShow() { return g_showing; }
}  // namespace TillKeep

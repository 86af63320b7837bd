#include "gamekit/doubles/ShopUI.h"

namespace {
int g_refreshes = 0;
bool g_showing = false;
}

namespace gamekit {
int shopRefreshes() { return g_refreshes; }
void resetShopUI() {
  g_refreshes = 0;
  g_showing = false;
}
void setShopShowing(bool showing) { g_showing = showing; }
}  // namespace gamekit

namespace TillKeep {
ShopUI* ShopUI::shared() {
  static ShopUI* s_instance = [] {
    auto* shop = new ShopUI();
    shop->init();
    return shop;
  }();
  return s_instance;
}
void ShopUI::refreshItemData() { ++g_refreshes; }
bool ShopUI::getIsShopShow() { return g_showing; }
}  // namespace TillKeep

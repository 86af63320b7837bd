#include "gamekit/doubles/ShopUI.h"

namespace {
int g_refreshes = 0;
}

namespace gamekit {
int shopRefreshes() { return g_refreshes; }
void resetShopUI() { g_refreshes = 0; }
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
}  // namespace TillKeep

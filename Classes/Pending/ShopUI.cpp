// Stand-in until the real class lands.

#include "View/Dlg/Shop/ShopUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ShopUI* ShopUI::shared() {
  static ShopUI* s_instance = [] {
    auto* shop = new ShopUI();
    shop->init();
    return shop;
  }();
  return s_instance;
}
void ShopUI::refreshItemData() { pendingFeature("shop"); }
bool ShopUI::getIsShopShow() { return false; }

}  // namespace TillKeep

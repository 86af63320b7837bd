// Stand-in until the real class lands: there is no shop to open.

#include "View/Dlg/Shop/ShopUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ShopUI* ShopUI::shared() {
  pendingFeature("shop");
  return nullptr;
}
void ShopUI::scrollToItem(int, int, bool) {}
void ShopUI::refreshItemData() {}
bool ShopUI::getIsShopShow() { return false; }
void ShopUI::setTabIndex(int) {}

}  // namespace TillKeep

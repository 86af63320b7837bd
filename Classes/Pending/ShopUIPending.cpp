// Inactive stand-in of the shop until it lands: there is no shop to open.
#include "View/Dlg/Shop/ShopUI.h"

namespace TillKeep {

ShopUI* ShopUI::shared() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("ShopUI: not built yet; no shop");
  }
  return nullptr;
}

void ShopUI::scrollToItem(int, int, bool) {}

}  // namespace TillKeep

// Stand-in until the real class lands: no shop yet.

#include "View/Dlg/Shop/ShopUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ShopUI* ShopUI::shared() {
  static ShopUI* s_instance = new ShopUI();
  return s_instance;
}
void ShopUI::refreshItemData() { pendingFeature("shop"); }

}  // namespace TillKeep

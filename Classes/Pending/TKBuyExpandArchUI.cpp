// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKBuyExpandArchUI* TKBuyExpandArchUI::shared() {
  pendingFeature("arch purchase dialog");
  return nullptr;
}
void TKBuyExpandArchUI::setItemID(int) {}

}  // namespace TillKeep

// Stand-in until the real class lands: there is no market-stall dialog.

#include "View/Dlg/Trade/TradePopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TradePopup* TradePopup::shared() {
  pendingFeature("market stalls");
  return nullptr;
}

}  // namespace TillKeep

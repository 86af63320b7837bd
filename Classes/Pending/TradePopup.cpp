// Stand-in until the real class lands.

#include "View/Dlg/Trade/TradePopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TradePopup* TradePopup::shared() {
  static TradePopup* s_instance = new TradePopup();
  return s_instance;
}
TKPopup* TradePopup::getPopup() {
  pendingFeature("market dialog");
  return nullptr;
}

}  // namespace TillKeep

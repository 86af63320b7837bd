// Inactive stand-in of the gifts-for-charm dialog until it lands: there is
// no dialog to show.
#include "View/Dlg/ConGift/TKConGiftLayer.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKConGiftLayer* TKConGiftLayer::shared() {
  pendingFeature("the gifts-for-charm dialog");
  return nullptr;
}

}  // namespace TillKeep

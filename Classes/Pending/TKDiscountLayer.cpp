// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/Offers/TKDiscountLayer.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKDiscountLayer* TKDiscountLayer::shared() {
  pendingFeature("the ten-day discount offer");
  return nullptr;
}

}  // namespace TillKeep

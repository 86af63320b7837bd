// Stand-in until the real class lands: there is no dialog to open.

#include "View/Dlg/Offers/TKGrowthFundLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKGrowthFundLayer* TKGrowthFundLayer::shared() {
  pendingFeature("the growth fund");
  return nullptr;
}
void TKGrowthFundLayer::show(TKIsoPlayerNpc*) { pendingFeature("the growth fund"); }

}  // namespace TillKeep

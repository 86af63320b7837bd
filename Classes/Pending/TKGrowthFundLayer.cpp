// Stand-in until the real class lands.

#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKGrowthFundLayer* TKGrowthFundLayer::shared() {
  static TKGrowthFundLayer* s_instance = new TKGrowthFundLayer();
  return s_instance;
}
void TKGrowthFundLayer::show(TKIsoPlayerNpc*) { pendingFeature("growth-fund dialog"); }

}  // namespace TillKeep

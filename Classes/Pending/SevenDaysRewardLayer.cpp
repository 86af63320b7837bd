// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/SevenDays/SevenDaysRewardLayer.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

SevenDaysRewardLayer* SevenDaysRewardLayer::shared() {
  pendingFeature("the seven-day login reward");
  return nullptr;
}

}  // namespace TillKeep

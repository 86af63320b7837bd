// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKCharmRankLayer* TKCharmRankLayer::shared() {
  pendingFeature("the charm ranking dialog");
  return nullptr;
}

}  // namespace TillKeep

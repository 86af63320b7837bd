// Stand-in until the real class lands.

#include "View/Dlg/Chest/TKChestNotFindLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKChestNotFindLayer* TKChestNotFindLayer::shared() {
  pendingFeature("no-chest notice");
  return nullptr;
}

}  // namespace TillKeep

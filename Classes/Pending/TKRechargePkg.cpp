// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/Offers/TKRechargePkg.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKRechargePkg* TKRechargePkg::shared() {
  pendingFeature("the gift-package offer");
  return nullptr;
}

}  // namespace TillKeep

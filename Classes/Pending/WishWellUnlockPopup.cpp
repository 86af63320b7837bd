// Stand-in until the real class lands.

#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

WishWellUnlockPopup* WishWellUnlockPopup::shared() {
  pendingFeature("wishing-well dialogs");
  return nullptr;
}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

WishWellVowPopup* WishWellVowPopup::shared() {
  pendingFeature("wishing-well dialogs");
  return nullptr;
}

}  // namespace TillKeep

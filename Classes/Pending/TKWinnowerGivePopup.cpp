// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWinnowerGivePopup* TKWinnowerGivePopup::shared() {
  pendingFeature("winnower gift dialog");
  return nullptr;
}

}  // namespace TillKeep

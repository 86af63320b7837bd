// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWinnowerLevelUpPopup* TKWinnowerLevelUpPopup::shared() {
  pendingFeature("windmill level-up dialog");
  return nullptr;
}
void TKWinnowerLevelUpPopup::setType(int) {}

}  // namespace TillKeep

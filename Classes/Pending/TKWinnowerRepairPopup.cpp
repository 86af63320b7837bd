// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWinnowerRepairPopup* TKWinnowerRepairPopup::shared() {
  pendingFeature("winnower repair dialog");
  return nullptr;
}
void TKWinnowerRepairPopup::setType(int) {}

}  // namespace TillKeep

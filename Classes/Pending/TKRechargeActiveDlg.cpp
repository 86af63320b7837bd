// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/Offers/TKRechargeActiveDlg.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKRechargeActiveDlg* TKRechargeActiveDlg::shared() {
  pendingFeature("the recharge activity");
  return nullptr;
}

}  // namespace TillKeep

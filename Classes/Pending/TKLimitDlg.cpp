// Stand-in until the real class lands: there is no dialog to open.
#include "View/Dlg/Offers/TKLimitDlg.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKLimitDlg* TKLimitDlg::shared() {
  pendingFeature("the limited sale");
  return nullptr;
}

}  // namespace TillKeep

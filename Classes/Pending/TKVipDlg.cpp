// Stand-in until the real class lands.

#include "View/Dlg/Vip/TKVipDlg.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKVipDlg* TKVipDlg::shared() {
  static TKVipDlg* s_instance = new TKVipDlg();
  return s_instance;
}
TKPopup* TKVipDlg::getPopup() {
  pendingFeature("VIP dialog");
  return nullptr;
}

}  // namespace TillKeep

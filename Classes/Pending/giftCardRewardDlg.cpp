// Stand-in until the real class lands.

#include "View/Dlg/Gift/giftCardRewardDlg.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

giftCardRewardDlg* giftCardRewardDlg::shared() {
  static giftCardRewardDlg* s_instance = new giftCardRewardDlg();
  return s_instance;
}
TKPopup* giftCardRewardDlg::getPopup() {
  pendingFeature("gift-card reward dialog");
  return nullptr;
}

}  // namespace TillKeep

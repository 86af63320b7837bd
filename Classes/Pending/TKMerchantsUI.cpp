// Stand-in until the real class lands.

#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKMerchantsUI* TKMerchantsUI::shared() {
  static TKMerchantsUI* s_instance = new TKMerchantsUI();
  return s_instance;
}
void TKMerchantsUI::setType(int) { pendingFeature("merchants dialog"); }
void TKMerchantsUI::setMissionidType(int) { pendingFeature("merchants dialog"); }

}  // namespace TillKeep

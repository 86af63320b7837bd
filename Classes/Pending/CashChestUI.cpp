// Stand-in until the real class lands.

#include "View/Dlg/Chest/CashChestUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Callers get null, not an instance, and must check for it; pendingFeature logs "chest dialog"
// only on the first call under that name.
CashChestUI* CashChestUI::shared() {
  pendingFeature("chest dialog");
  return nullptr;
}
void CashChestUI::setPaid(bool value) { paid = value; }
void CashChestUI::setDogFound(int found) { dogFound = found; }
// The callback is never invoked.
void CashChestUI::show(TKIsoEntity*, engine2d::CCCallFuncO*) { pendingFeature("chest dialog"); }

}  // namespace TillKeep

// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

EnlargeHome* EnlargeHome::shared() {
  pendingFeature("land-expansion dialog");
  return nullptr;
}
void EnlargeHome::initData(TKisoExpaned*) {}

}  // namespace TillKeep

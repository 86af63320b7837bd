// Stand-in until the real class lands.

#include "View/Dlg/Hud/ClickTips.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ClickTips* ClickTips::shared() {
  static ClickTips* s_instance = new ClickTips();
  return s_instance;
}
void ClickTips::doOnGameTick() { pendingFeature("tap menu"); }

}  // namespace TillKeep

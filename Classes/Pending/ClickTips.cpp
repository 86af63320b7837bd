// Stand-in until the real class lands: a tap menu that never opens.

#include "View/Dlg/ClickTips/ClickTips.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ClickTips* ClickTips::shared() {
  static ClickTips* s_instance = new ClickTips();
  return s_instance;
}
void ClickTips::show(TKIsoEntity*, int) { pendingFeature("tap menu"); }
void ClickTips::refreshClickTipBtn(int) { pendingFeature("tap menu"); }
void ClickTips::doOnGameTick() { pendingFeature("tap menu"); }
void ClickTips::showRotate(TKIsoEntity*, engine2d::CCArray*) { pendingFeature("tap menu"); }
void ClickTips::close() {}
bool ClickTips::isTouchInTipButtons(engine2d::CCTouch*) { return false; }

}  // namespace TillKeep

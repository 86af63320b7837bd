// Inactive stand-in of the tap menu until it lands: there is no menu.
#include "View/Dlg/ClickTips/ClickTips.h"

namespace TillKeep {

ClickTips* ClickTips::shared() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("ClickTips: not built yet; no tap menu");
  }
  return nullptr;
}

void ClickTips::show(TKIsoEntity*, int) {}
void ClickTips::refreshClickTipBtn(int) {}

}  // namespace TillKeep

// Inactive stand-in of the settings dialog until it lands: there is none to
// show again.
#include "View/Dlg/Setting/TKSettingLayer.h"

namespace TillKeep {

TKSettingLayer* TKSettingLayer::shared() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKSettingLayer: not built yet; no settings dialog");
  }
  return nullptr;
}

TKSettingLayer* TKSettingLayer::setTabIndex(int) { return this; }

}  // namespace TillKeep

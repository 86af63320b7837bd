// Stand-in until the real class lands.

#include "View/Dlg/Hud/Gui.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one Gui on the first call and returns it from then on; the methods below do nothing
// except log through pendingFeature.
Gui* Gui::shared() {
  static Gui* s_instance = new Gui();
  return s_instance;
}
// All of these log under the one name "HUD", so only the first call to any of them writes to the
// log.
void Gui::doTargetAction(std::string) { pendingFeature("HUD"); }
void Gui::showStorageLayer(std::string, int, int) { pendingFeature("HUD"); }
void Gui::showFullStorageLayer(std::string) { pendingFeature("HUD"); }
void Gui::showEnergyRemind() { pendingFeature("HUD"); }
void Gui::showUnlockItemTip() { pendingFeature("HUD"); }
void Gui::hideUnlockItemTip() { pendingFeature("HUD"); }
void Gui::updateActivityBtn(int, bool) { pendingFeature("HUD"); }
void Gui::doOnGameTick() { pendingFeature("HUD"); }
void Gui::showHeadImg() { pendingFeature("HUD"); }
// Every target name gives the point (0, 0), so anything placed at a target position goes to that
// point.
engine2d::CCPoint Gui::getTargetPos(std::string) {
  pendingFeature("HUD");
  return engine2d::CCPoint(0, 0);
}
void Gui::setButtonsVisible(int, bool) { pendingFeature("HUD"); }

}  // namespace TillKeep

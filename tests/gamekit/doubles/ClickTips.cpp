/*
 * Records the tap menu's show and refresh calls in two lists that resetClickTips empties. Its
 * tick, rotate and close calls go to the shared feature log.
 */
#include "gamekit/doubles/ClickTips.h"

#include "gamekit/doubles/FeatureManagers.h"

namespace {
std::vector<gamekit::ClickTipsCall> g_shown;
std::vector<int> g_refreshed;
}  // namespace

namespace gamekit {
// Returns copies, so a test's list does not change when later calls are recorded.
std::vector<ClickTipsCall> clickTipsShown() { return g_shown; }
std::vector<int> clickTipsRefreshed() { return g_refreshed; }
void resetClickTips() {
  g_shown.clear();
  g_refreshed.clear();
}
}  // namespace gamekit

namespace TillKeep {

ClickTips* ClickTips::shared() {
  static ClickTips* s_menu = new ClickTips();
  return s_menu;
}
void ClickTips::show(TKIsoEntity* entity, int kind) { g_shown.push_back({entity, kind}); }
void ClickTips::refreshClickTipBtn(int itemId) { g_refreshed.push_back(itemId); }
void ClickTips::doOnGameTick() { gamekit::featureCalls().add("ClickTips::doOnGameTick"); }
void ClickTips::showRotate(TKIsoEntity*, engine2d::CCArray*) {
  gamekit::featureCalls().add("ClickTips::showRotate");
}
void ClickTips::close() { gamekit::featureCalls().add("ClickTips::close"); }
// Always false: no touch counts as landing on the menu's buttons.
bool ClickTips::isTouchInTipButtons(engine2d::CCTouch*) { return false; }

}  // namespace TillKeep

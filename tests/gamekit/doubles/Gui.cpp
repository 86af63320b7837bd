/*
 * Records every HUD call as a text in one file-level list and answers getTargetPos from a map the
 * test fills. Both live in an anonymous namespace, so the gamekit accessors and the TillKeep
 * members share them. resetGui empties both, and guiCalls hands out a reference that later calls
 * keep growing.
 */
#include "gamekit/doubles/Gui.h"

#include <map>

namespace {
std::vector<std::string> g_calls;
std::map<std::string, engine2d::CCPoint> g_targets;
}

namespace gamekit {
const std::vector<std::string>& guiCalls() { return g_calls; }
void resetGui() {
  g_calls.clear();
  g_targets.clear();
}
void setGuiTarget(const std::string& key, const engine2d::CCPoint& point) {
  g_targets[key] = point;
}
}  // namespace gamekit

namespace TillKeep {

Gui* Gui::shared() {
  // Made on the first call and never deleted, so every case gets the same object; the recorded
  // state lives outside it.
  static Gui* s_instance = new Gui();
  return s_instance;
}
void Gui::doTargetAction(std::string name) { g_calls.push_back("doTargetAction(" + name + ")"); }
void Gui::showStorageLayer(std::string type, int total, int capacity) {
  g_calls.push_back("showStorageLayer(" + type + "," + std::to_string(total) + "," +
                    std::to_string(capacity) + ")");
}
void Gui::showFullStorageLayer(std::string kind) {
  g_calls.push_back("showFullStorageLayer(" + kind + ")");
}
void Gui::showEnergyRemind() { g_calls.push_back("showEnergyRemind"); }
void Gui::doOnGameTick() { g_calls.push_back("doOnGameTick"); }
void Gui::showHeadImg() { g_calls.push_back("showHeadImg"); }
void Gui::showUnlockItemTip() { g_calls.push_back("showUnlockItemTip"); }
void Gui::hideUnlockItemTip() { g_calls.push_back("hideUnlockItemTip"); }
void Gui::updateActivityBtn(int index, bool flag) {
  // A flag is written as 1 or 0, so updateActivityBtn(3, true) is logged "updateActivityBtn(3,1)".
  g_calls.push_back("updateActivityBtn(" + std::to_string(index) + "," + (flag ? "1" : "0") + ")");
}

engine2d::CCPoint Gui::getTargetPos(std::string key) {
  auto it = g_targets.find(key);
  // A key the test never set answers the origin, not an error, so a case without targets sees (0,
  // 0).
  return it == g_targets.end() ? engine2d::CCPoint(0, 0) : it->second;
}
void Gui::setButtonsVisible(int unused, bool visible) {
  g_calls.push_back("setButtonsVisible(" + std::to_string(unused) + "," + (visible ? "1" : "0") +
                    ")");
}

}  // namespace TillKeep

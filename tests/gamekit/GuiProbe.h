#pragma once
// Watches the real HUD from tests that draw none: the calls the rest of the
// game makes on it, as texts such as "doTargetAction(coin)" or
// "showStorageLayer(crop,40,100)" (getTargetPos is not recorded), and fly
// targets fixed at points of the test's choosing.

#include <string>
#include <vector>

#include "View/Dlg/Hud/Gui.h"

namespace gamekit {
const std::vector<std::string>& guiCalls();
/// Clears the record and the fixed fly targets (and starts recording).
void resetGui();
/// The world point getTargetPos answers for `key`.
void setGuiTarget(const std::string& key, const engine2d::CCPoint& point);
}  // namespace gamekit

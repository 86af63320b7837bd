#pragma once
// Test double of the HUD: records every call as a text such as
// "doTargetAction(coin)" or "showStorageLayer(crop,40,100)"; the fly
// targets are the points a test sets (getTargetPos is not recorded).

#include <string>
#include <vector>

#include "View/Dlg/Hud/Gui.h"

namespace gamekit {
const std::vector<std::string>& guiCalls();
/// Clears the record and the fly targets.
void resetGui();
/// The world point getTargetPos answers for `key` (else (0, 0)).
void setGuiTarget(const std::string& key, const engine2d::CCPoint& point);
}  // namespace gamekit

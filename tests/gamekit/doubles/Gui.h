#pragma once
// Test double of the HUD: records every call as a text such as
// "doTargetAction(coin)" or "showStorageLayer(crop,40,100)".

#include <string>
#include <vector>

#include "View/Dlg/Hud/Gui.h"

namespace gamekit {
const std::vector<std::string>& guiCalls();
void resetGui();
}  // namespace gamekit

#pragma once
// Test double of the resource warning: records the items of every show.

#include <map>
#include <string>
#include <vector>

#include "View/Dlg/Warn/TKWarnLayer.h"

namespace gamekit {
/// Item id text -> amount text of each show call, in call order.
const std::vector<std::map<std::string, std::string>>& warnShows();
void resetWarnLayer();
}  // namespace gamekit

#pragma once
// Test double of TKCharmRankController: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKCharmRankController.h"

namespace gamekit {
const std::vector<std::string>& charmRankCalls();
void resetTKCharmRankController();
}  // namespace gamekit

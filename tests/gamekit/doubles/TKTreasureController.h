#pragma once
// Test double of TKTreasureController: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKTreasureController.h"

namespace gamekit {
const std::vector<std::string>& treasureCalls();
void resetTKTreasureController();
}  // namespace gamekit

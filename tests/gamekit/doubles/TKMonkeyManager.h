#pragma once
// Test double of TKMonkeyManager: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKMonkeyManager.h"

namespace gamekit {
const std::vector<std::string>& monkeyCalls();
void resetTKMonkeyManager();
}  // namespace gamekit

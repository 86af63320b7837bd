#pragma once
// Test double of TKCircusManager: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKCircusManager.h"

namespace gamekit {
const std::vector<std::string>& circusCalls();
void resetTKCircusManager();
}  // namespace gamekit

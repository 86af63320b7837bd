#pragma once
// Test double of TKGlobalActivityController: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKGlobalActivityController.h"

namespace gamekit {
const std::vector<std::string>& globalActivityCalls();
void resetTKGlobalActivityController();
}  // namespace gamekit

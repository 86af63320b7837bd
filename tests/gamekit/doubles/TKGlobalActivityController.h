#pragma once
// Test double of TKGlobalActivityController: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKGlobalActivityController.h"

namespace gamekit {
const std::vector<std::string>& globalActivityCalls();
void resetTKGlobalActivityController();
/// The running activity and the order-car double reward the double answers
/// (reset: none).
void setGlobalActivity(const std::string& kind, bool orderCarDouble);
}  // namespace gamekit

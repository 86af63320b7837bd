#pragma once
// Test double of TKAllfriendSeleManager: records every call as "member(arg)", the argument
// "null" or "dict".

#include <string>
#include <vector>

#include "Controller/TKAllfriendSeleManager.h"

namespace gamekit {
const std::vector<std::string>& friendSelectionCalls();
void resetTKAllfriendSeleManager();
}  // namespace gamekit

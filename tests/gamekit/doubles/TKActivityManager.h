#pragma once
// Test double of the login activity queue: records the finished entries.

#include <string>
#include <vector>

#include "Controller/TKActivityManager.h"

namespace gamekit {
std::vector<std::string> finishedActivities();
void resetActivityManager();
}  // namespace gamekit

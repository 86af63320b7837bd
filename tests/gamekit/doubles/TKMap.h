#pragma once
// Test double of the map grid: gridToOpengl returns (x * 100, y * 10) and
// records each call.

#include <utility>
#include <vector>

#include "Util/Map/TKMap.h"

namespace gamekit {
/// The cells asked for since the last clear, in order.
std::vector<std::pair<int, int>>& tkMapGridCalls();
}  // namespace gamekit

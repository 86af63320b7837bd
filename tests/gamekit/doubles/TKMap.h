#pragma once
// Test double of the map grid: gridToOpengl returns (x * 100, y * 10) and
// records each call; openGlToGrid is its inverse, rounded down (the point
// (x * 100 + 50, y * 10 + 5) lies in cell (x, y)).

#include <utility>
#include <vector>

#include "Util/Map/TKMap.h"

namespace gamekit {
/// The cells asked for since the last clear, in order.
std::vector<std::pair<int, int>>& tkMapGridCalls();
}  // namespace gamekit

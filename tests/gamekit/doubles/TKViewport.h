#pragma once
// Test double of the farm viewport: a map size and zoom the test sets, and a
// record of the scroll calls ("setForceStopScroll(1)",
// "scrollToSmooth(120,-40,0.5,nocallback)").

#include <string>
#include <vector>

#include "Ext/TKViewport.h"

namespace gamekit {
/// The one viewport (made on first use); the game controller double hands
/// it out.
TillKeep::TKViewport* viewport();
void setViewportMap(const engine2d::CCSize& mapSize, float zoom);
const std::vector<std::string>& viewportCalls();
/// Map 2000 x 1000, zoom 1, no calls.
void resetViewport();
}  // namespace gamekit

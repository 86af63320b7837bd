/*
 * Double for the viewport: one real TKViewport, made and initialized on first use, takes its map
 * size and zoom from file-local values a test sets, and its scroll members only append text to a
 * call list.
 */
#include "gamekit/doubles/TKViewport.h"

#include <cstdio>

namespace {
// These starting values match what resetViewport restores, so a test that runs before any reset
// sees the same map as the later tests.
engine2d::CCSize g_mapSize(2000, 1000);
float g_zoom = 1.0f;
std::vector<std::string> g_calls;
}  // namespace

namespace gamekit {
TillKeep::TKViewport* viewport() {
  static TillKeep::TKViewport* s_viewport = [] {
    auto* v = new TillKeep::TKViewport();
    v->init();
    return v;
  }();
  return s_viewport;
}
void setViewportMap(const engine2d::CCSize& mapSize, float zoom) {
  g_mapSize = mapSize;
  g_zoom = zoom;
}
const std::vector<std::string>& viewportCalls() { return g_calls; }
void resetViewport() {
  g_mapSize = engine2d::CCSize(2000, 1000);
  g_zoom = 1.0f;
  g_calls.clear();
}
}  // namespace gamekit

namespace TillKeep {

// Every TKViewport instance reads these same globals, not only the one viewport() returns.
engine2d::CCSize TKViewport::getMapSize() { return g_mapSize; }
float TKViewport::getCurZoomScale() { return g_zoom; }
void TKViewport::setForceStopScroll(bool stop) {
  g_calls.push_back(std::string("setForceStopScroll(") + (stop ? "1" : "0") + ")");
}
void TKViewport::scrollToSmooth(const engine2d::CCPoint& position, engine2d::CCCallFunc* callback,
                                float duration) {
  char text[128];
  // %g drops trailing zeros, so 120.0 prints as 120; text past 127 characters is cut.
  std::snprintf(text, sizeof text, "scrollToSmooth(%g,%g,%g,%s)", position.x, position.y,
                duration, callback != nullptr ? "callback" : "nocallback");
  g_calls.emplace_back(text);
}

}  // namespace TillKeep

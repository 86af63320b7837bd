// Stand-in until the real class lands.

#include "Ext/TKViewport.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Every setter and scroll here only calls pendingFeature; scrollToSmooth never runs the callback
// it is given.
void TKViewport::setMovable(bool) { pendingFeature("viewport"); }
void TKViewport::setTouchable(bool) { pendingFeature("viewport"); }
// Returns a zero map size, and getCurZoomScale returns a scale of 1, so maths that uses them gives
// zero or unscaled results.
engine2d::CCSize TKViewport::getMapSize() {
  pendingFeature("viewport");
  return engine2d::CCSize(0, 0);
}
float TKViewport::getCurZoomScale() {
  pendingFeature("viewport");
  return 1.0f;
}
void TKViewport::setForceStopScroll(bool) { pendingFeature("viewport"); }
void TKViewport::scrollToSmooth(const engine2d::CCPoint&, engine2d::CCCallFunc*, float) {
  pendingFeature("viewport");
}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Ext/TKViewport.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKViewport::setMovable(bool) { pendingFeature("viewport"); }
void TKViewport::setTouchable(bool) { pendingFeature("viewport"); }

}  // namespace TillKeep

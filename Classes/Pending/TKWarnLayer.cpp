// Stand-in until the real class lands: no last-seed warning yet.

#include "View/Dlg/Warn/TKWarnLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWarnLayer* TKWarnLayer::shared() {
  static TKWarnLayer* s_instance = new TKWarnLayer();
  return s_instance;
}
void TKWarnLayer::show(engine2d::CCNode*, engine2d::CCDictionary*, bool, bool) {
  pendingFeature("last-seed warning");
}

}  // namespace TillKeep

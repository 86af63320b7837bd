// Stand-in until the real class lands.

#include "View/Dlg/Circus/TKNewCircusLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKNewCircusLayer* TKNewCircusLayer::shared() {
  static TKNewCircusLayer* s_instance = new TKNewCircusLayer();
  return s_instance;
}
TKPopup* TKNewCircusLayer::getPopup() {
  pendingFeature("circus");
  return nullptr;
}

}  // namespace TillKeep

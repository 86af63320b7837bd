// Stand-in until the real class lands.

#include "View/Dlg/Order/TKNpcOrderLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKNpcOrderLayer* TKNpcOrderLayer::shared() {
  static TKNpcOrderLayer* s_instance = new TKNpcOrderLayer();
  return s_instance;
}
void TKNpcOrderLayer::show(TKIsoPlayerNpc*) { pendingFeature("visitor-order dialog"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/Activity/GlobalActivityLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call, never deletes it, and returns that same pointer on every
// later call.
GlobalActivityLayer* GlobalActivityLayer::shared() {
  static GlobalActivityLayer* s_instance = new GlobalActivityLayer();
  return s_instance;
}
// Always null, so callers get no popup to show.
TKPopup* GlobalActivityLayer::getPopup() {
  pendingFeature("activity board");
  return nullptr;
}
void GlobalActivityLayer::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep

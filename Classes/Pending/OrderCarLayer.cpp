// Stand-in until the real class lands.

#include "View/Dlg/Order/OrderCarLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
OrderCarLayer* OrderCarLayer::shared() {
  static OrderCarLayer* s_instance = new OrderCarLayer();
  return s_instance;
}
// Logs "truck-order dialog" once; the entity is not kept.
void OrderCarLayer::setbuilding(TKIsoEntity*) { pendingFeature("truck-order dialog"); }
// Null popup: no dialog opens.
TKPopup* OrderCarLayer::getPopup() { return nullptr; }
void OrderCarLayer::updateSendBtnEnable(bool) { pendingFeature("truck-order dialog"); }
void OrderCarLayer::onGameTick() {}
// Always null; callers that read new-order data must handle null.
engine2d::CCDictionary* OrderCarLayer::getAddNewSuc() { return nullptr; }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/Gift/TKFreeGiftBoxLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKFreeGiftBoxLayer* TKFreeGiftBoxLayer::shared() {
  static TKFreeGiftBoxLayer* s_instance = new TKFreeGiftBoxLayer();
  return s_instance;
}
TKPopup* TKFreeGiftBoxLayer::getPopup() {
  pendingFeature("free gift box");
  return nullptr;
}
void TKFreeGiftBoxLayer::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep

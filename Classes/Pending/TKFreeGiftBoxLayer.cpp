// Stand-in until the real class lands: there is no dialog to open.

#include "View/Dlg/GiftBox/TKFreeGiftBoxLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKFreeGiftBoxLayer* TKFreeGiftBoxLayer::shared() {
  pendingFeature("free gift box");
  return nullptr;
}
void TKFreeGiftBoxLayer::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep

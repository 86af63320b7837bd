// Stand-in until the real class lands.

#include "View/Dlg/Gift/EnvelopeLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

EnvelopeLayer* EnvelopeLayer::shared() {
  static EnvelopeLayer* s_instance = new EnvelopeLayer();
  return s_instance;
}
TKPopup* EnvelopeLayer::getPopup() {
  pendingFeature("envelope");
  return nullptr;
}
void EnvelopeLayer::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep

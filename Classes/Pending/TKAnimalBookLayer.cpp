// Stand-in until the real class lands.

#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
TKAnimalBookLayer* TKAnimalBookLayer::shared() {
  static TKAnimalBookLayer* s_instance = new TKAnimalBookLayer();
  return s_instance;
}
// Null popup; logs "animal book" once.
TKPopup* TKAnimalBookLayer::getPopup() {
  pendingFeature("animal book");
  return nullptr;
}
// The flag is dropped.
void TKAnimalBookLayer::setCanOpenAniDlg(bool) {}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/HerdingDog/TKHerdingDogLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKHerdingDogLayer* TKHerdingDogLayer::shared() {
  pendingFeature("herding dog dialog");
  return nullptr;
}

}  // namespace TillKeep

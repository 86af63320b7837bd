// Stand-in until the real class lands.

#include "Controller/TKIsoDecLinkController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKIsoDecLinkController* TKIsoDecLinkController::shared() {
  static TKIsoDecLinkController* s_instance = new TKIsoDecLinkController();
  return s_instance;
}
void TKIsoDecLinkController::stop() { pendingFeature("linked decorations"); }

}  // namespace TillKeep

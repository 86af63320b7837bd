// Stand-in until the real class lands.

#include "Controller/TKExpanedWallController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKExpanedWallController* TKExpanedWallController::shared() {
  static TKExpanedWallController* s_instance = new TKExpanedWallController();
  return s_instance;
}
void TKExpanedWallController::dispose() { pendingFeature("expansion walls"); }

}  // namespace TillKeep

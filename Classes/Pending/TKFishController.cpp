// Stand-in until the real class lands.

#include "Controller/TKFishController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
TKFishController* TKFishController::shared() {
  static TKFishController* s_instance = new TKFishController();
  return s_instance;
}
// The dictionary is dropped; this logs "fishponds", and so does addFishBuild, so only the first
// call of either writes to the log.
void TKFishController::start(engine2d::CCDictionary*) { pendingFeature("fishponds"); }
void TKFishController::addFishBuild() { pendingFeature("fishponds"); }

}  // namespace TillKeep

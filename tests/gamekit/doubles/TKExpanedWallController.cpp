// Recording double of the TKExpanedWallController: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKExpanedWallController.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKExpanedWallController* TKExpanedWallController::shared() {
  static TKExpanedWallController* s_instance = new TKExpanedWallController();
  return s_instance;
}
void TKExpanedWallController::dispose() { gamekit::featureCalls().add("TKExpanedWallController::dispose"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKTreasureController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKTreasureController* TKTreasureController::share() {
  static TKTreasureController* s_instance = new TKTreasureController();
  return s_instance;
}
void TKTreasureController::parseBoxDetailData(engine2d::CCDictionary*) {
  pendingFeature("treasure boxes");
}

}  // namespace TillKeep

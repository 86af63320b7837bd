// Stand-in until the real class lands.

#include "Controller/TKGiftController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}
void TKGiftController::initData(engine2d::CCDictionary*) { pendingFeature("gifts"); }
void TKGiftController::initConGiftData(engine2d::CCDictionary*) { pendingFeature("gifts"); }
int TKGiftController::getAllGiftsCount() { return 0; }

}  // namespace TillKeep

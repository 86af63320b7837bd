// Stand-in until the real class lands.

#include "Controller/TKGiftController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one controller on the first call and returns that same instance afterwards; it is never
// deleted.
TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}
void TKGiftController::initData(engine2d::CCDictionary*) { pendingFeature("gifts"); }
void TKGiftController::initConGiftData(engine2d::CCDictionary*) { pendingFeature("gifts"); }
// The count, the claim check and the three lists report nothing (zero, false and null arrays), so
// callers must check each list for null before use.
int TKGiftController::getAllGiftsCount() { return 0; }
bool TKGiftController::canGetGift() { return false; }
engine2d::CCArray* TKGiftController::getReceivedGifts() { return nullptr; }
engine2d::CCArray* TKGiftController::getContinuousGifts() { return nullptr; }
engine2d::CCArray* TKGiftController::getSendableGifts() { return nullptr; }
// Request and send only pass the feature name to pendingFeature; no gift is requested or sent.
void TKGiftController::doRequestAction(const std::string&, const std::string&, int) {
  pendingFeature("gifts");
}
void TKGiftController::doSendAction(const std::string&, int) { pendingFeature("gifts"); }

}  // namespace TillKeep

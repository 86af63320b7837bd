#include "gamekit/doubles/TKGiftController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
int g_giftCount = 0;
}  // namespace

namespace gamekit {
const std::vector<std::string>& giftControllerCalls() { return g_calls.calls(); }
void resetTKGiftController() {
  g_calls.clear();
  g_giftCount = 0;
}
void setPendingGiftCount(int count) { g_giftCount = count; }
}  // namespace gamekit

namespace TillKeep {

TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}
void TKGiftController::initData(engine2d::CCDictionary* gifts) { g_calls.add("initData", gifts); }
void TKGiftController::initConGiftData(engine2d::CCDictionary* conGift) {
  g_calls.add("initConGiftData", conGift);
}
int TKGiftController::getAllGiftsCount() { return g_giftCount; }
}  // namespace TillKeep

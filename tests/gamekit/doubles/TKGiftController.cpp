#include "gamekit/doubles/TKGiftController.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& giftControllerCalls() { return g_calls; }
void resetTKGiftController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKGiftController* TKGiftController::shared() {
  static TKGiftController* s_instance = new TKGiftController();
  return s_instance;
}
void TKGiftController::initData(engine2d::CCDictionary* gifts) { record("initData", gifts); }
void TKGiftController::initConGiftData(engine2d::CCDictionary* conGift) {
  record("initConGiftData", conGift);
}
}  // namespace TillKeep

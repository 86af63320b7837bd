#include "gamekit/doubles/TKTreasureController.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& treasureCalls() { return g_calls; }
void resetTKTreasureController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKTreasureController* TKTreasureController::share() {
  static TKTreasureController* s_instance = new TKTreasureController();
  return s_instance;
}
void TKTreasureController::parseBoxDetailData(engine2d::CCDictionary* circusData) {
  record("parseBoxDetailData", circusData);
}
}  // namespace TillKeep

/*
 * Double for the treasure controller: the single instance comes from share, and each
 * parseBoxDetailData call is appended to this file's CallLog, which treasureCalls exposes and
 * resetTKTreasureController empties.
 */
#include "gamekit/doubles/TKTreasureController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& treasureCalls() { return g_calls.calls(); }
void resetTKTreasureController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKTreasureController* TKTreasureController::share() {
  static TKTreasureController* s_instance = new TKTreasureController();
  return s_instance;
}
void TKTreasureController::parseBoxDetailData(engine2d::CCDictionary* circusData) {
  g_calls.add("parseBoxDetailData", circusData);
}
}  // namespace TillKeep

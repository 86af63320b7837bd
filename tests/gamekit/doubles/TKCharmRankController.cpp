/*
 * Logs initRewardConfigData with its dictionary and getUserRankData with no argument into one
 * file-level CallLog, read by charmRankCalls and cleared by resetTKCharmRankController.
 */
#include "gamekit/doubles/TKCharmRankController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& charmRankCalls() { return g_calls.calls(); }
void resetTKCharmRankController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKCharmRankController* TKCharmRankController::shared() {
  static TKCharmRankController* s_instance = new TKCharmRankController();
  return s_instance;
}
void TKCharmRankController::initRewardConfigData(engine2d::CCDictionary* charmRank) {
  g_calls.add("initRewardConfigData", charmRank);
}
// No rank data is fetched or answered here; only the call is logged.
void TKCharmRankController::getUserRankData() { g_calls.add("getUserRankData"); }
}  // namespace TillKeep

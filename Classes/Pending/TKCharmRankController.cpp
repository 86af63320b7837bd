// Stand-in until the real class lands.

#include "Controller/TKCharmRankController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
TKCharmRankController* TKCharmRankController::shared() {
  static TKCharmRankController* s_instance = new TKCharmRankController();
  return s_instance;
}
// The reward config dictionary is dropped after the log.
void TKCharmRankController::initRewardConfigData(engine2d::CCDictionary*) {
  pendingFeature("charm ranking");
}
// Both rank requests log under the same "charm ranking" name, so only the first call of any of
// these writes to the log.
void TKCharmRankController::getUserRankData() { pendingFeature("charm ranking"); }
void TKCharmRankController::getAllRankData() { pendingFeature("charm ranking"); }
// Returns 0 on every call.
int TKCharmRankController::getRankRequestTime() { return 0; }
// No record: always null.
engine2d::CCDictionary* TKCharmRankController::getUserRankRecord() { return nullptr; }

}  // namespace TillKeep

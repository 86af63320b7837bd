// Stand-in until the real class lands.

#include "Controller/TKGlobalActivityController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one controller on the first call and hands that same instance to all later callers.
TKGlobalActivityController* TKGlobalActivityController::shared() {
  static TKGlobalActivityController* s_instance = new TKGlobalActivityController();
  return s_instance;
}
void TKGlobalActivityController::initData() { pendingFeature("activities"); }
// No activity is running: the kind is an empty string and the order car double reward is always
// off.
std::string TKGlobalActivityController::getActivityKind() { return ""; }
bool TKGlobalActivityController::isOrderCarDoubleReward() { return false; }
void TKGlobalActivityController::doInviteAction(const std::string&) { pendingFeature("activities"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKGuardController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one controller on the first call and returns it to every later caller.
TKGuardController* TKGuardController::shared() {
  static TKGuardController* s_instance = new TKGuardController();
  return s_instance;
}
// The dictionary is not read; only the feature name goes to pendingFeature.
void TKGuardController::parseUserGuardData(engine2d::CCDictionary*) { pendingFeature("guard dog"); }

// Neither farm is ever guarded: end times are 0, every state check is false and the remaining-time
// text is empty, whatever the argument.
bool TKGuardController::isFriendGuardingState() { return false; }
void TKGuardController::parseFriendGuardData(engine2d::CCDictionary*) {
  pendingFeature("guard dog");
}
int TKGuardController::getMyGuardEndTime() { return 0; }
int TKGuardController::getFriendGuardEndTime() { return 0; }
bool TKGuardController::isGuardState(int) { return false; }
std::string TKGuardController::getRemianTimeToSecond(int) { return ""; }

}  // namespace TillKeep

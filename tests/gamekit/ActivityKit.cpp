/*
 * Sets the shared global-activity and football-event controllers directly, so a test can turn
 * those states on or off without a login.
 */
#include "gamekit/ActivityKit.h"

#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKWorldCupController.h"
#include "Util/CommUtil.h"

namespace gamekit {

void resetTKGlobalActivityController() { TillKeep::TKGlobalActivityController::shared()->reset(); }

void setGlobalActivity(const std::string& kind, bool orderCarDouble) {
  auto* activities = TillKeep::TKGlobalActivityController::shared();
  activities->setActivityKind(kind);
  activities->setOrderCarDoubleReward(orderCarDouble ? 1 : 0);
}

void setWorldCupRunning(bool running) {
  // Running gives an end time one hour (3600 s) past now; not running writes 0. Both football
  // periods always get the same value.
  const int end = running ? TillKeep::CommUtil::getCurrentTime() + 3600 : 0;
  TillKeep::TKWorldCupController::shared()->setWorldCupEndTime(end);
  TillKeep::TKWorldCupController::shared()->setWorldCupIIEndTime(end);
}

}  // namespace gamekit

// Stand-in until the real class lands.

#include "Controller/TKWinnowerController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// The controller is made on the first call and kept for the process.
TKWinnowerController* TKWinnowerController::shared() {
  static TKWinnowerController* s_instance = new TKWinnowerController();
  return s_instance;
}
// The dictionary is ignored; only start and the connect notification call pendingFeature.
void TKWinnowerController::start(engine2d::CCDictionary*) { pendingFeature("winnower"); }
// Every query returns an empty answer: nothing to receive, an empty item, level 0, end time 0 and
// false.
bool TKWinnowerController::canReceive() { return false; }
std::string TKWinnowerController::getSendItem() { return ""; }
int TKWinnowerController::getLevel() { return 0; }
int TKWinnowerController::getEndTime() { return 0; }
bool TKWinnowerController::getStrA() { return false; }
void TKWinnowerController::onFBConnectResultNotified(engine2d::CCObject*) {
  pendingFeature("winnower");
}

}  // namespace TillKeep

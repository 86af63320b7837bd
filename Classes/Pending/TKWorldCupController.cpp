// Stand-in until the real class lands: no football event.

#include "Controller/TKWorldCupController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWorldCupController* TKWorldCupController::shared() {
  static TKWorldCupController* s_instance = new TKWorldCupController();
  return s_instance;
}
bool TKWorldCupController::bExistWorldCup() { return bExistWorldCupII(); }
bool TKWorldCupController::bExistWorldCupII() {
  pendingFeature("football event");
  return false;
}

}  // namespace TillKeep

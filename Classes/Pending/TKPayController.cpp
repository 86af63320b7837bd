// Stand-in until the real class lands.

#include "Controller/TKPayController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKPayController* TKPayController::shared() {
  static TKPayController* s_instance = new TKPayController();
  return s_instance;
}
void TKPayController::swithToVornPay() { pendingFeature("payments"); }

}  // namespace TillKeep

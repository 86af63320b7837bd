/*
 * Stands in for the global activity controller. It logs initData and invite calls and answers the
 * activity kind and the order-car double flag that setGlobalActivity stores. The reset clears the
 * log, empties the kind and clears the flag.
 */
#include "gamekit/doubles/TKGlobalActivityController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
std::string g_kind;
bool g_carDouble = false;
}  // namespace

namespace gamekit {
const std::vector<std::string>& globalActivityCalls() { return g_calls.calls(); }
void resetTKGlobalActivityController() {
  g_calls.clear();
  g_kind.clear();
  g_carDouble = false;
}
void setGlobalActivity(const std::string& kind, bool orderCarDouble) {
  g_kind = kind;
  g_carDouble = orderCarDouble;
}
}  // namespace gamekit

namespace TillKeep {

TKGlobalActivityController* TKGlobalActivityController::shared() {
  static TKGlobalActivityController* s_instance = new TKGlobalActivityController();
  return s_instance;
}
void TKGlobalActivityController::initData() { g_calls.add("initData"); }
std::string TKGlobalActivityController::getActivityKind() { return g_kind; }
bool TKGlobalActivityController::isOrderCarDoubleReward() { return g_carDouble; }
void TKGlobalActivityController::doInviteAction(const std::string& uidList) {
  // For example, doInviteAction("5,6") records "doInviteAction(5,6)".
  g_calls.add("doInviteAction(" + uidList + ")");
}
}  // namespace TillKeep

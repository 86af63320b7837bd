#include "gamekit/doubles/TKGlobalActivityController.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& globalActivityCalls() { return g_calls.calls(); }
void resetTKGlobalActivityController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKGlobalActivityController* TKGlobalActivityController::shared() {
  static TKGlobalActivityController* s_instance = new TKGlobalActivityController();
  return s_instance;
}
void TKGlobalActivityController::initData() { g_calls.add("initData"); }
}  // namespace TillKeep

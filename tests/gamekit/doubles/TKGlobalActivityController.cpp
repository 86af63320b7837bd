#include "gamekit/doubles/TKGlobalActivityController.h"

namespace {
std::vector<std::string> g_calls;
[[maybe_unused]] void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& globalActivityCalls() { return g_calls; }
void resetTKGlobalActivityController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKGlobalActivityController* TKGlobalActivityController::shared() {
  static TKGlobalActivityController* s_instance = new TKGlobalActivityController();
  return s_instance;
}
void TKGlobalActivityController::initData() { g_calls.push_back("initData"); }
}  // namespace TillKeep

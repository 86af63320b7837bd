#include "gamekit/doubles/TKCharmRankController.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& charmRankCalls() { return g_calls; }
void resetTKCharmRankController() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKCharmRankController* TKCharmRankController::shared() {
  static TKCharmRankController* s_instance = new TKCharmRankController();
  return s_instance;
}
void TKCharmRankController::initRewardConfigData(engine2d::CCDictionary* charmRank) {
  record("initRewardConfigData", charmRank);
}
void TKCharmRankController::getUserRankData() { g_calls.push_back("getUserRankData"); }
}  // namespace TillKeep

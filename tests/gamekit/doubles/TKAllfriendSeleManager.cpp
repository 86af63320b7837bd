#include "gamekit/doubles/TKAllfriendSeleManager.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& friendSelectionCalls() { return g_calls; }
void resetTKAllfriendSeleManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKAllfriendSeleManager* TKAllfriendSeleManager::shared() {
  static TKAllfriendSeleManager* s_instance = new TKAllfriendSeleManager();
  return s_instance;
}
void TKAllfriendSeleManager::initData(engine2d::CCDictionary* gearData) {
  record("initData", gearData);
}
}  // namespace TillKeep

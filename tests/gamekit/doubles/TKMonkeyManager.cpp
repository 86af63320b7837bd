#include "gamekit/doubles/TKMonkeyManager.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& monkeyCalls() { return g_calls; }
void resetTKMonkeyManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKMonkeyManager* TKMonkeyManager::shared() {
  static TKMonkeyManager* s_instance = new TKMonkeyManager();
  return s_instance;
}
void TKMonkeyManager::setMonkeyInfo(engine2d::CCDictionary* info) { record("setMonkeyInfo", info); }
}  // namespace TillKeep

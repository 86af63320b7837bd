#include "gamekit/doubles/TKCircusManager.h"

namespace {
std::vector<std::string> g_calls;
void record(const char* member, engine2d::CCObject* arg) {
  g_calls.push_back(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& circusCalls() { return g_calls; }
void resetTKCircusManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKCircusManager* TKCircusManager::shared() {
  static TKCircusManager* s_instance = new TKCircusManager();
  return s_instance;
}
void TKCircusManager::setData(engine2d::CCDictionary* circusData) { record("setData", circusData); }
}  // namespace TillKeep

/*
 * Double for the monkey manager with two records: setMonkeyInfo goes to this file's own CallLog,
 * which monkeyCalls reads and resetTKMonkeyManager clears, while start goes to the shared feature
 * log, which that reset leaves alone.
 */
#include "gamekit/doubles/TKMonkeyManager.h"
#include "gamekit/doubles/FeatureManagers.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& monkeyCalls() { return g_calls.calls(); }
void resetTKMonkeyManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKMonkeyManager* TKMonkeyManager::shared() {
  static TKMonkeyManager* s_instance = new TKMonkeyManager();
  return s_instance;
}
void TKMonkeyManager::setMonkeyInfo(engine2d::CCDictionary* info) {
  g_calls.add("setMonkeyInfo", info);
}void TKMonkeyManager::start() { gamekit::featureCalls().add("TKMonkeyManager::start"); }

}  // namespace TillKeep

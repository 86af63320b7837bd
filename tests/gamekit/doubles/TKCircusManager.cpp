/*
 * setData goes into a file-level CallLog read by circusCalls, while start goes to the shared
 * feature log, so a test checks each in its own record and resetTKCircusManager clears only the
 * first.
 */
#include "gamekit/doubles/TKCircusManager.h"
#include "gamekit/doubles/FeatureManagers.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& circusCalls() { return g_calls.calls(); }
void resetTKCircusManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKCircusManager* TKCircusManager::shared() {
  static TKCircusManager* s_instance = new TKCircusManager();
  return s_instance;
}
void TKCircusManager::setData(engine2d::CCDictionary* circusData) {
  g_calls.add("setData", circusData);
}void TKCircusManager::start() { gamekit::featureCalls().add("TKCircusManager::start"); }

}  // namespace TillKeep

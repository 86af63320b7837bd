/*
 * Records each initData call in a file-level CallLog that the shared manager writes and
 * friendSelectionCalls reads by reference until resetTKAllfriendSeleManager clears it.
 */
#include "gamekit/doubles/TKAllfriendSeleManager.h"

#include "gamekit/CallLog.h"

namespace {
gamekit::CallLog g_calls;
}  // namespace

namespace gamekit {
const std::vector<std::string>& friendSelectionCalls() { return g_calls.calls(); }
void resetTKAllfriendSeleManager() { g_calls.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKAllfriendSeleManager* TKAllfriendSeleManager::shared() {
  // Never deleted, so one object serves all test cases.
  static TKAllfriendSeleManager* s_instance = new TKAllfriendSeleManager();
  return s_instance;
}
void TKAllfriendSeleManager::initData(engine2d::CCDictionary* gearData) {
  g_calls.add("initData", gearData);
}
}  // namespace TillKeep

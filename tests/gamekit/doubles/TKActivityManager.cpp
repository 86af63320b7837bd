/*
 * Collects the keys passed to finish in call order and logs start to the feature log;
 * resetActivityManager empties only the finished list.
 */
#include "gamekit/doubles/TKActivityManager.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace {
std::vector<std::string> g_finished;
}

namespace gamekit {
// Returns a copy, so a list a test holds does not change when later keys finish.
std::vector<std::string> finishedActivities() { return g_finished; }
void resetActivityManager() { g_finished.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKActivityManager* TKActivityManager::shared() {
  static TKActivityManager* s_manager = new TKActivityManager();
  return s_manager;
}

void TKActivityManager::finish(std::string key) { g_finished.push_back(std::move(key)); }
void TKActivityManager::start() { gamekit::featureCalls().add("TKActivityManager::start"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKPeddlersManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one manager on the first call and returns it afterwards.
TKPeddlersManager* TKPeddlersManager::shared() {
  static TKPeddlersManager* s_instance = new TKPeddlersManager();
  return s_instance;
}
void TKPeddlersManager::start() { pendingFeature("peddlers"); }
void TKPeddlersManager::stop() {}
void TKPeddlersManager::onClick(TKIsoEntity*) { pendingFeature("peddler"); }
// No peddler is present: the state is empty and it is never cooling; setCanBack discards its
// value, so getCanBack stays false.
std::string TKPeddlersManager::getState() { return ""; }
bool TKPeddlersManager::isCool() { return false; }
bool TKPeddlersManager::getCanBack() { return false; }
void TKPeddlersManager::setCanBack(bool) {}
// Sending a command only passes the feature name to pendingFeature.
void TKPeddlersManager::sendCommandAction() { pendingFeature("peddler"); }

}  // namespace TillKeep

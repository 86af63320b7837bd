// Stand-in until the real class lands.

#include "Controller/TKMonkeyManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKMonkeyManager* TKMonkeyManager::shared() {
  static TKMonkeyManager* s_instance = new TKMonkeyManager();
  return s_instance;
}
void TKMonkeyManager::setMonkeyInfo(engine2d::CCDictionary*) { pendingFeature("monkey"); }
void TKMonkeyManager::start() { pendingFeature("monkey"); }

}  // namespace TillKeep

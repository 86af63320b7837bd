// Stand-in until the real class lands.

#include "NewTutorial/TKTANewManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKTANewManager* TKTANewManager::shared() {
  static TKTANewManager* s_instance = new TKTANewManager();
  return s_instance;
}
void TKTANewManager::removeArrow() { pendingFeature("feature guides"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKAllfriendSeleManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKAllfriendSeleManager* TKAllfriendSeleManager::shared() {
  static TKAllfriendSeleManager* s_instance = new TKAllfriendSeleManager();
  return s_instance;
}
void TKAllfriendSeleManager::initData(engine2d::CCDictionary*) { pendingFeature("gear friends"); }

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "Controller/TKMsgManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKMsgManager* TKMsgManager::shared() {
  static TKMsgManager* s_instance = new TKMsgManager();
  return s_instance;
}
void TKMsgManager::start() { pendingFeature("messages"); }
void TKMsgManager::stop() {}

}  // namespace TillKeep

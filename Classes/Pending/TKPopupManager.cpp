// Stand-in until the real class lands.

#include "Ext/TKPopupManager.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKPopupManager* TKPopupManager::shared() {
  static TKPopupManager* s_instance = new TKPopupManager();
  return s_instance;
}
void TKPopupManager::showPopup(engine2d::CCObject*, bool, engine2d::CCCallFunc*, engine2d::CCNode*,
                               bool) {
  pendingFeature("popups");
}
void TKPopupManager::closePopup() { pendingFeature("popups"); }

}  // namespace TillKeep

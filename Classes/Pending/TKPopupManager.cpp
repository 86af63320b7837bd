// Inactive stand-in of the popup manager (the UI framework builds it).
#include "Ext/TKPopupManager.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKPopupManager* TKPopupManager::shared() {
  static TKPopupManager* s_manager = new TKPopupManager();
  pending::notBuilt(&s_said, "TKPopupManager");
  return s_manager;
}

void TKPopupManager::showPopup(engine2d::CCObject*, bool, engine2d::CCCallFunc*, engine2d::CCNode*,
                               bool) {}
void TKPopupManager::closeAll() {}

}  // namespace TillKeep

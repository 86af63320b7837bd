// Inactive stand-in of the visitor manager (production builds it).
#include "Controller/TKNpcManager.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKNpcManager* TKNpcManager::shared() {
  static TKNpcManager* s_manager = new TKNpcManager();
  pending::notBuilt(&s_said, "TKNpcManager");
  return s_manager;
}

TKUserOrder* TKNpcManager::gettruckRewardData() { return nullptr; }

}  // namespace TillKeep

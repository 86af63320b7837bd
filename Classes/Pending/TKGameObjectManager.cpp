// Inactive stand-in of the game object manager (the game flow builds it):
// no player and no session yet.
#include "Controller/TKGameObjectManager.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKGameObjectManager* TKGameObjectManager::shared() {
  static TKGameObjectManager* s_manager = new TKGameObjectManager();
  pending::notBuilt(&s_said, "TKGameObjectManager");
  return s_manager;
}

TKPlayer* TKGameObjectManager::getActivePlayer() { return nullptr; }
TKGameSession* TKGameObjectManager::getSession() { return nullptr; }
void TKGameObjectManager::reset() {}

}  // namespace TillKeep

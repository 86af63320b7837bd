// Inactive stand-in of the object manager until the game flow lands: there
// is no player and no session yet.
#include "Controller/TKGameObjectManager.h"

namespace TillKeep {

TKGameObjectManager* TKGameObjectManager::shared() {
  static TKGameObjectManager* s_manager = new TKGameObjectManager();
  return s_manager;
}

TKPlayer* TKGameObjectManager::getActivePlayer() { return nullptr; }

TKGameSession* TKGameObjectManager::getSession() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKGameObjectManager: not built yet; no session");
  }
  return nullptr;
}

void TKGameObjectManager::reset() {}

}  // namespace TillKeep

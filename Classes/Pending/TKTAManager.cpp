// Inactive stand-in of the guides' manager until the tutorials land: there
// is no arrow to remove.
#include "Tutorial/TKTAManager.h"

namespace TillKeep {

TKTAManager* TKTAManager::shared() {
  static TKTAManager* s_manager = new TKTAManager();
  return s_manager;
}

void TKTAManager::removeArrow() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKTAManager: not built yet; no guide arrow");
  }
}

void TKTAManager::removeAni() {}
std::string TKTAManager::getAniName() { return ""; }
void TKTAManager::setneedShowLevelUp(bool) {}
bool TKTAManager::getneedShowLevelUp() { return false; }
void TKTAManager::setAniName(std::string) {}

}  // namespace TillKeep

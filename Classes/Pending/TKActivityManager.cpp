// Inactive stand-in of the login activity queue until it lands: no entries
// wait, so finishing one starts nothing.
#include "Controller/TKActivityManager.h"

namespace TillKeep {

TKActivityManager* TKActivityManager::shared() {
  static TKActivityManager* s_manager = new TKActivityManager();
  return s_manager;
}

void TKActivityManager::finish(std::string) {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKActivityManager: not built yet; no activity queue");
  }
}
void TKActivityManager::start() {}

engine2d::CCDictionary* TKActivityManager::getFarmSpecialTenData() { return nullptr; }
void TKActivityManager::closeFirstRecharge() {}
bool TKActivityManager::isCanShowFbRelated() { return false; }
void TKActivityManager::firstClickWishWell() {}

}  // namespace TillKeep

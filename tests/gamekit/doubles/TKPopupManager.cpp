/*
 * Double for the popup manager: each showPopup appends one ShownPopup, and closeAll only counts.
 * Neither shows nor removes anything.
 */
#include "gamekit/doubles/TKPopupManager.h"

namespace {
std::vector<gamekit::ShownPopup> g_shown;
int g_closeAll = 0;
}

namespace gamekit {
const std::vector<ShownPopup>& shownPopups() { return g_shown; }
void resetPopupManager() {
  g_shown.clear();
  g_closeAll = 0;
}
int closeAllCalls() { return g_closeAll; }
}  // namespace gamekit

namespace TillKeep {

TKPopupManager* TKPopupManager::shared() {
  static TKPopupManager* s_instance = new TKPopupManager();
  return s_instance;
}

void TKPopupManager::showPopup(engine2d::CCObject* popup, bool modal, engine2d::CCCallFunc* close,
                               engine2d::CCNode* container, bool append) {
  // The close callback is reduced to a presence flag and is never called here.
  g_shown.push_back(gamekit::ShownPopup{popup, modal, close != nullptr, container, append});
}

void TKPopupManager::closeAll() { ++g_closeAll; }

}  // namespace TillKeep

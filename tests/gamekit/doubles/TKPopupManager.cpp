#include "gamekit/doubles/TKPopupManager.h"

#include "gamekit/doubles/FeatureManagers.h"

namespace {
std::vector<gamekit::ShownPopup> g_shown;
}

namespace gamekit {
const std::vector<ShownPopup>& shownPopups() { return g_shown; }
void resetPopupManager() { g_shown.clear(); }
}  // namespace gamekit

namespace TillKeep {

TKPopupManager* TKPopupManager::shared() {
  static TKPopupManager* s_instance = new TKPopupManager();
  return s_instance;
}

void TKPopupManager::showPopup(engine2d::CCObject* popup, bool modal, engine2d::CCCallFunc* close,
                               engine2d::CCNode* container, bool append) {
  g_shown.push_back(gamekit::ShownPopup{popup, modal, close != nullptr, container, append});
}

void TKPopupManager::closePopup() { gamekit::featureCalls().add("TKPopupManager::closePopup"); }

}  // namespace TillKeep

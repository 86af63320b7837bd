#include "gamekit/PopupKit.h"

#include "Ext/TKPopupManager.h"

namespace gamekit {

TillKeep::TKPopup* currentPopup() { return TillKeep::TKPopupManager::shared()->getCurrentPopup(); }

int resetPopupManager() {
  TillKeep::TKPopupManager* manager = TillKeep::TKPopupManager::shared();
  int closed = 0;
  // Each close brings the next waiting popup up; a popup that will not
  // leave (it ignores close) ends the loop.
  for (TillKeep::TKPopup* current = manager->getCurrentPopup(); current != nullptr;
       current = manager->getCurrentPopup()) {
    manager->closePopup();
    ++closed;
    if (manager->getCurrentPopup() == current) break;
  }
  return closed;
}

}  // namespace gamekit

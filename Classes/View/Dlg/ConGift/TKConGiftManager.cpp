/*
 * Hands out one manager, built and initialised on the first call to shared().
 */
#include "View/Dlg/ConGift/TKConGiftManager.h"

namespace TillKeep {

TKConGiftManager* TKConGiftManager::shared() {
  static TKConGiftManager* s_manager = [] {
    auto* manager = new TKConGiftManager();
    manager->init();
    return manager;
  }();
  return s_manager;
}

}  // namespace TillKeep

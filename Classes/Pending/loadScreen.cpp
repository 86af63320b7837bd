// Stand-in until the real class lands.

#include "Ext/loadScreen.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// pendingFeature runs on every call, but the screen is built and init() runs only once, on the
// first call.
loadScreen* loadScreen::shared() {
  pendingFeature("loading popup");
  static loadScreen* s_instance = [] {
    auto* screen = new loadScreen();
    screen->init();
    return screen;
  }();
  return s_instance;
}

void loadScreen::initialize() {}
void loadScreen::purgePopup() {}
// Closing defers to TKPopup; the other hooks do nothing, and no CCB member is ever assigned.
void loadScreen::onClose() { TKPopup::onClose(); }
bool loadScreen::onAssignCCBMemberVariable(engine2d::CCObject*, const char*, engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep

// Test double of the gifts-for-charm dialog: a popup over the test layout
// "ui_test_dialog.ccbi".
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "gamekit/doubles/DialogOver.h"

namespace TillKeep {

TKConGiftLayer* TKConGiftLayer::shared() {
  static TKConGiftLayer* s_dialog = gamekit::dialogOver<TKConGiftLayer>("TKConGiftLayer", 2483);
  return s_dialog;
}

}  // namespace TillKeep

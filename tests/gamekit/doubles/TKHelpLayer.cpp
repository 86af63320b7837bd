// Test double of the help and feedback dialog: a modal popup over the test
// layout "ui_test_dialog.ccbi".
#include "View/Dlg/Setting/TKHelpLayer.h"
#include "gamekit/doubles/DialogOver.h"

namespace TillKeep {

TKHelpLayer* TKHelpLayer::shared() {
  static TKHelpLayer* s_dialog = gamekit::dialogOver<TKHelpLayer>("TKHelpLayer", 2492);
  return s_dialog;
}

}  // namespace TillKeep

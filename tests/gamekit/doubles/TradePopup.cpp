// Test double of the market-stall dialog: a plain test dialog under the
// class name "TradePopup", so tests see when it is shown.

#include "View/Dlg/Trade/TradePopup.h"

namespace TillKeep {

TradePopup* TradePopup::shared() {
  static TradePopup* s_popup = [] {
    TradePopup* popup = new TradePopup();
    popup->setCCBFileName("ui_test_dialog.ccbi");
    popup->setClassName("TradePopup");
    popup->setPopupTag(2402);
    return popup;
  }();
  return s_popup;
}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKThanksLetterLayer* TKThanksLetterLayer::shared() {
  static TKThanksLetterLayer* s_instance = new TKThanksLetterLayer();
  return s_instance;
}
TKPopup* TKThanksLetterLayer::getPopup() {
  pendingFeature("thank-you letter book");
  return nullptr;
}

}  // namespace TillKeep

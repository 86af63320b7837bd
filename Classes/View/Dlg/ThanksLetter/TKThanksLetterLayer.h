#pragma once
// The thank-you letter book, as far as the friend mailbox opens it.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKThanksLetterLayer : public engine2d::CCObject {
 public:
  static TKThanksLetterLayer* shared();
  /// The book as a popup to show; null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep

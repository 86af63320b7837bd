#include "View/Dlg/Confirm/TKConfirmButton.h"

namespace TillKeep {

TKConfirmButton* TKConfirmButton::create() {
  TKConfirmButton* button = new TKConfirmButton();
  if (!button->init()) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

}  // namespace TillKeep

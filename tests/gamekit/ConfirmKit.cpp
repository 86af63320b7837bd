/*
 * Reads, presses and empties the shared confirmation layer through its own getters and setters.
 */
#include "gamekit/ConfirmKit.h"

using TillKeep::TKConfirmLayer;

namespace gamekit {

ConfirmState confirmState() {
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  ConfirmState state;
  state.info = confirm->getInfo();
  state.okText = confirm->getOkTextStr();
  state.cancelText = confirm->getCancelTextStr();
  state.type = confirm->getType();
  // Only whether each action is set is reported, not which action it is.
  state.hasOk = confirm->getOkFunction() != nullptr;
  state.hasCancel = confirm->getCancelFunction() != nullptr;
  state.hasClose = confirm->getCloseFunction() != nullptr;
  return state;
}

bool pressConfirmOk() {
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  if (confirm->getOkFunction() == nullptr) return false;
  // The layer itself is passed as sender, with 0 as the second argument.
  confirm->onOkClick(confirm, 0);
  return true;
}

void resetConfirmLayer() {
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  // Empty texts and null actions, so confirmState() reads as all-empty and all-false after a
  // reset.
  confirm->setInfo("");
  confirm->setOkTextStr("");
  confirm->setCancelTextStr("");
  confirm->setType("");
  confirm->setOkFunction(nullptr);
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
}

}  // namespace gamekit

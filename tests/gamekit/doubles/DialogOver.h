#pragma once
// A dialog double of class `Dialog` drawn from the test layout
// "ui_test_dialog.ccbi": named `className`, tagged `tag` on the popup layer,
// modal. Shared by the doubles of dialogs a later issue builds.

namespace gamekit {

template <class Dialog>
Dialog* dialogOver(const char* className, int tag) {
  auto* dialog = new Dialog();
  dialog->setCCBFileName("ui_test_dialog.ccbi");
  dialog->setClassName(className);
  dialog->setPopupTag(tag);
  dialog->setModal(true);
  return dialog;
}

}  // namespace gamekit

#pragma once
// A dialog double of class `Dialog` drawn from the test layout
// "ui_test_dialog.ccbi": named `className`, tagged `tag` on the popup layer,
// modal. Shared by the doubles of dialogs a later issue builds.

#include <string>

namespace gamekit {

/// The test layout's full path: it loads whatever the program's search
/// paths are, so a double always shows something.
inline std::string testDialogLayout() {
  return std::string(FARM_TEST_DATA_DIR) + "/ui/ui_test_dialog.ccbi";
}

template <class Dialog>
Dialog* dialogOver(const char* className, int tag) {
  auto* dialog = new Dialog();
  dialog->setCCBFileName(testDialogLayout());
  dialog->setClassName(className);
  dialog->setPopupTag(tag);
  dialog->setModal(true);
  return dialog;
}

}  // namespace gamekit

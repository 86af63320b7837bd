#include "gamekit/doubles/WishWellDialogs.h"

namespace {
template <class Dialog>
Dialog* dialogOver(const char* className, int tag) {
  auto* dialog = new Dialog();
  dialog->setCCBFileName("ui_test_dialog.ccbi");
  dialog->setClassName(className);
  dialog->setPopupTag(tag);
  dialog->setModal(true);
  return dialog;
}
}  // namespace

namespace gamekit {
void resetWishWellDialogs() {
  TillKeep::WishWellUnlockPopup::shared()->setBuild(nullptr);
  TillKeep::WishWellVowPopup::shared()->setBuild(nullptr);
}
}  // namespace gamekit

namespace TillKeep {

WishWellUnlockPopup* WishWellUnlockPopup::shared() {
  static WishWellUnlockPopup* s_dialog =
      dialogOver<WishWellUnlockPopup>("WishWellUnlockPopup", 2471);
  return s_dialog;
}

WishWellVowPopup* WishWellVowPopup::shared() {
  static WishWellVowPopup* s_dialog = dialogOver<WishWellVowPopup>("WishWellVowPopup", 2472);
  return s_dialog;
}

}  // namespace TillKeep

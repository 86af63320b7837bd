/*
 * Doubles for the wishing-well dialogs: each shared dialog is built once by dialogOver with its
 * class name and popup tag, and resetWishWellDialogs clears the building that both dialogs hold.
 */
#include "gamekit/doubles/WishWellDialogs.h"

#include "gamekit/doubles/DialogOver.h"

using gamekit::dialogOver;

namespace gamekit {
void resetWishWellDialogs() {
  // Calling shared() here creates either dialog if no test has done so yet.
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

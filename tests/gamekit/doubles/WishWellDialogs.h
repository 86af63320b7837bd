#pragma once
// Test doubles of the wishing well's unlock and wish dialogs: popups over
// the test layout "ui_test_dialog.ccbi" that keep the well they were given
// (getBuild), so that a test sees which dialog a tap opened and on what.

#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"

namespace gamekit {
/// Forgets the wells the dialogs were given.
void resetWishWellDialogs();
}  // namespace gamekit

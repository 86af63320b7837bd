#pragma once
// Test doubles of the chest dialog and the no-chest notice: popups over the
// test layout "ui_test_dialog.ccbi" that record what the chest told the
// chest dialog (the chest, the paid flag, the dog flag) and keep its
// completion callback so that a test can end the dialog with any outcome.

#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/Chest/TKChestNotFindLayer.h"

namespace gamekit {
struct ChestDialogShow {
  TillKeep::TKIsoEntity* chest = nullptr;
  bool paid = false;
  int dogFound = 0;
};
/// The chest dialog's shows since the last reset, in order.
const std::vector<ChestDialogShow>& chestDialogShows();
/// Ends the chest dialog: runs its completion callback with `result`
/// (null, or a boolean object) and forgets it.
void finishChestDialog(engine2d::CCObject* result);
void resetChestDialogs();
}  // namespace gamekit

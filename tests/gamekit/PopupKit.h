#pragma once
// Game tests and the real popup manager.
//
//   gamekit::resetPopupManager();              // no popup shown or waiting
//   ... code that shows a dialog ...
//   gamekit::currentPopup() == TKMerchantsUI::shared();
//
// Main thread only.

#include "View/Dlg/TKPopup.h"

namespace gamekit {

/// The popup the manager shows now (null for none).
TillKeep::TKPopup* currentPopup();
/// Closes the current popup until none is shown and none waits, and drops
/// the shop's kept layout; returns how many popups were closed.
int resetPopupManager();

}  // namespace gamekit

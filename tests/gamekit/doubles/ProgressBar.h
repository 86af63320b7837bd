#pragma once
// Test double of the progress bar: records every bar asked for (none is
// made, so nothing is shown).

#include "View/Dlg/ProgressBar/ProgressBar.h"

namespace gamekit {
/// How many bars were asked for since the last reset.
int progressBarsCreated();
void resetProgressBars();
}  // namespace gamekit

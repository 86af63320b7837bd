#pragma once
// Test double of the breeding dialog: a settable count of used stones and a
// record of the raises asked for.

#include <string>
#include <utility>
#include <vector>

#include "View/Dlg/PetChoose/TKPetChoosePanel.h"

namespace gamekit {
void setUsedStones(int count);
/// (rate slot, bought) of every raise, in order.
const std::vector<std::pair<int, bool>>& rateRaises();
void resetPetChoosePanel();
/// The user type and candidate count the dialog was last opened with ("" and
/// -1 until it is).
const std::string& panelUserType();
int panelCandidates();
}  // namespace gamekit

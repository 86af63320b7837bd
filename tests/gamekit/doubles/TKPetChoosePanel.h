#pragma once
// Test double of the breeding dialog: a settable count of used stones and a
// record of the raises asked for.

#include <utility>
#include <vector>

#include "View/Dlg/PetChoose/TKPetChoosePanel.h"

namespace gamekit {
void setUsedStones(int count);
/// (rate slot, bought) of every raise, in order.
const std::vector<std::pair<int, bool>>& rateRaises();
void resetPetChoosePanel();
}  // namespace gamekit

#pragma once
// Test double of the merchant dialog: records setType and setMissionidType
// as "type(1)" and "mission(820001)".

#include <string>
#include <vector>

#include "View/Dlg/Merchants/TKMerchantsUI.h"

namespace gamekit {
const std::vector<std::string>& merchantsUiCalls();
void resetMerchantsUI();
}  // namespace gamekit

#pragma once
// Test doubles of the dialogs the visitors open that are not built yet (the
// banker's growth fund): every call is recorded as "Class::member(arg)".

#include <string>
#include <vector>

#include "View/Dlg/Offers/TKGrowthFundLayer.h"

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls();
void resetVisitorDialogs();
}  // namespace gamekit

#pragma once
// The record of the calls test doubles of visitors' dialogs make, as
// "Class::member(arg)" (none is a double now: the banker's growth fund is
// the real dialog).

#include <string>
#include <vector>

#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls();
void resetVisitorDialogs();
}  // namespace gamekit

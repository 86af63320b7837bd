#pragma once
// Test doubles of the order feature's dialogs that the visitors, the truck
// and the service buildings call: every call is recorded as
// "Class::member(arg)".

#include <string>
#include <vector>

#include "View/Dlg/Offers/TKGrowthFundLayer.h"
#include "View/Dlg/Order/OrderCarLayer.h"

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls();
void resetVisitorDialogs();
}  // namespace gamekit

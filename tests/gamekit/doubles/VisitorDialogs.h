#pragma once
// Test doubles of the order feature's dialogs and helpers that the visitors,
// the truck and the service buildings call: every call is recorded as
// "Class::member(arg)".

#include <string>
#include <vector>

#include "Util/OrderUtil.h"
#include "View/Dlg/Offers/TKGrowthFundLayer.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Dlg/Order/TKNpcOrderLayer.h"

namespace gamekit {
const std::vector<std::string>& visitorDialogCalls();
void resetVisitorDialogs();
/// What OrderUtil::isOrderReady and isCoolOrder answer for an order's data
/// id (default: not ready, not cooling).
void setOrderState(int dataId, bool ready, bool cooling);
}  // namespace gamekit

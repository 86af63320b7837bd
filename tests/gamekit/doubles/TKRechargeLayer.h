#pragma once
// Test double of the recharge dialog: counts the cash-page openings and
// returns the dialog, an empty popup.

#include "View/Dlg/Recharge/TKRechargeLayer.h"

namespace gamekit {
int rechargeCashOpenings();
void resetRechargeLayer();
}  // namespace gamekit

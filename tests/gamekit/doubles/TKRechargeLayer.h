#pragma once
// Test double of the recharge dialog: counts the cash-page openings and
// returns the dialog, an empty popup; keeps the coin shortfalls offered.

#include <vector>

#include "View/Dlg/Recharge/TKRechargeLayer.h"

namespace gamekit {
int rechargeCashOpenings();
void resetRechargeLayer();
/// The shortfalls showLackCoin offered, in order (reset empties them).
std::vector<int>& lackCoinOffers();
}  // namespace gamekit

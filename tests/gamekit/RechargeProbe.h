#pragma once
// The recharge dialog in tests: how often the game sent the player to its
// cash tab, and the coin shortfalls it offered, as the dialog's entry
// points told them.
//
//   gamekit::resetRechargeLayer();   // starts listening, forgets earlier ones
//   ... code that finds the player short ...
//   gamekit::rechargeCashOpenings() == 1;

#include <vector>

#include "View/Dlg/Recharge/TKRechargeLayer.h"

namespace gamekit {
/// Openings on the cash tab (setShowCash, setTabIndex(0)) since the reset.
int rechargeCashOpenings();
/// Openings on `tab` since the reset.
int rechargeOpenings(int tab);
/// The shortfalls showLackCoin offered, in order (reset empties them).
std::vector<int>& lackCoinOffers();
/// Starts listening and forgets what was heard.
void resetRechargeLayer();
}  // namespace gamekit

#pragma once
// Test doubles of what the HUD's buttons and level steps reach before those
// features exist: the offer, gift-box, ranking, storage and seven-day
// dialogs (popups over the test layout "ui_test_dialog.ccbi"), and the HUD's
// calls on the recharge dialog, the shop, the friend bar, the charm ranking,
// the activity manager. Every call is recorded in the
// feature managers' log (gamekit::featureCalls():
// "TKRechargeLayer::setTabIndex(2)", ...); the answers are what the test sets.

#include <string>

namespace engine2d {
class CCDictionary;
}

namespace gamekit {

/// The ten-day offer the activity manager answers (retained; null: none).
void setTenDayOffer(engine2d::CCDictionary* offer);
/// Guard end times (server seconds) of the guard controller's own and
/// friend records.
void setGuardEndTimes(int own, int friendEnd);
/// The charm ranking's request stamp and the friend bar's selected tab.
void setCharmRankStamp(int seconds);
/// The player's ranking record the charm ranking answers (retained).
void setCharmRankRecord(engine2d::CCDictionary* record);
void setFriendTabSelected(bool selected);
/// Back to none of the above.
void resetHudDoubles();

}  // namespace gamekit

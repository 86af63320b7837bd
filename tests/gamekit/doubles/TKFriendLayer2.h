#pragma once
// Test double of the friend bar: counts refreshes and records the other
// calls as texts ("showTabelView(2)", "unFindNearPeopleLB(1,unNeartip)",
// "hidloadLayer", "hide"); showTabelView keeps the tab in the session as the
// bar does, and hide sets the bar as not shown.

#include <string>
#include <vector>

#include "View/Dlg/Friend/TKFriendLayer2.h"

namespace gamekit {
int friendBarRefreshes();
const std::vector<std::string>& friendBarCalls();
/// Also sets the bar as not shown.
void resetFriendLayer();
void setFriendBarShowing(bool showing);
}  // namespace gamekit

#pragma once
// What tests read of the real friend bar: how many times it was asked to
// refresh since the last reset, and the calls the session and the cells made
// of it ("showTabelView(2)", "unFindNearPeopleLB(1,unNeartip)",
// "hidloadLayer", "hide"); whether it counts as shown (tests without a
// stage set that).

#include <string>
#include <vector>

#include "View/Dlg/Friend/TKFriendLayer2.h"

namespace gamekit {
int friendBarRefreshes();
const std::vector<std::string>& friendBarCalls();
/// Forgets the calls and refreshes so far; the bar as not shown.
void resetFriendLayer();
void setFriendBarShowing(bool showing);
}  // namespace gamekit

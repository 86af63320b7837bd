#pragma once
// Test double of the friend bar: counts refreshes.

#include "View/Dlg/Friend/TKFriendLayer2.h"

namespace gamekit {
int friendBarRefreshes();
void resetFriendLayer();
}  // namespace gamekit

/*
 * Exposes the shared friend bar to tests, with refresh counts reported relative to the count at
 * the last resetFriendLayer().
 */
#include "gamekit/FriendBarProbe.h"

namespace {
// The bar's refresh count at the last reset; friendBarRefreshes() subtracts it.
int g_refreshBase = 0;
}  // namespace

namespace gamekit {
using TillKeep::TKFriendLayer2;

int friendBarRefreshes() { return TKFriendLayer2::shared()->getRefreshCount() - g_refreshBase; }
const std::vector<std::string>& friendBarCalls() {
  return TKFriendLayer2::shared()->getRecentCalls();
}
void resetFriendLayer() {
  TKFriendLayer2* bar = TKFriendLayer2::shared();
  g_refreshBase = bar->getRefreshCount();
  bar->forgetRecentCalls();
  bar->setIsFriendShow(false);
}
void setFriendBarShowing(bool showing) { TKFriendLayer2::shared()->setIsFriendShow(showing); }
}  // namespace gamekit

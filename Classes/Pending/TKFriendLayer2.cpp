// Stand-in until the real class lands.

#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
TKFriendLayer2* TKFriendLayer2::shared() {
  static TKFriendLayer2* s_instance = new TKFriendLayer2();
  return s_instance;
}
// The void methods here all log under "friend bar", so only the first call of any of them writes
// to the log.
void TKFriendLayer2::refresh() { pendingFeature("friend bar"); }
// Reports the friend bar as never shown, and getIsFriendTab below reports it as never on the
// friend tab, so checks on either always see false.
bool TKFriendLayer2::getIsFriendShow() { return false; }
void TKFriendLayer2::hidloadLayer() { pendingFeature("friend bar"); }
void TKFriendLayer2::showTabelView(int) { pendingFeature("friend bar"); }
void TKFriendLayer2::unFindNearPeopleLB(bool, std::string) { pendingFeature("friend bar"); }
bool TKFriendLayer2::getIsFriendTab() { return false; }
void TKFriendLayer2::hide() { pendingFeature("friend bar"); }

}  // namespace TillKeep

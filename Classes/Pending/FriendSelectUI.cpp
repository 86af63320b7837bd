// Stand-in until the real class lands.

#include "View/Dlg/Friend/FriendSelectUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

namespace {
int g_friendLimit = 200;
}  // namespace

int FriendSelectUI::getFbFriendsLimit() { return g_friendLimit; }
void FriendSelectUI::setFbFriendsLimit(int limit) {
  pendingFeature("friend picker");
  g_friendLimit = limit;
}

}  // namespace TillKeep

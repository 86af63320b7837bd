// Inactive stand-in of the add-friend dialog (the friends feature builds it).
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKAddFriendLayer* TKAddFriendLayer::shared() {
  static TKAddFriendLayer* s_layer = new TKAddFriendLayer();
  pending::notBuilt(&s_said, "TKAddFriendLayer");
  return s_layer;
}

}  // namespace TillKeep

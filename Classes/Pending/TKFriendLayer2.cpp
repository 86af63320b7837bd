// Inactive stand-in of the friend bar (the friends feature builds it).
#include "View/Dlg/Friend/TKFriendLayer2.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
bool s_said = false;
}  // namespace

TKFriendLayer2* TKFriendLayer2::shared() {
  static TKFriendLayer2* s_layer = new TKFriendLayer2();
  pending::notBuilt(&s_said, "TKFriendLayer2");
  return s_layer;
}

void TKFriendLayer2::refresh() {}

}  // namespace TillKeep

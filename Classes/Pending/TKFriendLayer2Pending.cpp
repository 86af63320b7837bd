// Inactive stand-in of the friend bar until it lands: there is no bar to
// refresh. Says so once.
#include "View/Dlg/Friend/TKFriendLayer2.h"

namespace TillKeep {

TKFriendLayer2* TKFriendLayer2::shared() {
  static TKFriendLayer2* s_bar = new TKFriendLayer2();
  return s_bar;
}

void TKFriendLayer2::refresh() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKFriendLayer2: not built yet; no friend bar");
  }
}

}  // namespace TillKeep

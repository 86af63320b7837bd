#include "gamekit/doubles/TKFriendLayer2.h"

namespace {
int g_refreshes = 0;
}

namespace gamekit {
int friendBarRefreshes() { return g_refreshes; }
void resetFriendLayer() { g_refreshes = 0; }
}  // namespace gamekit

namespace TillKeep {

TKFriendLayer2* TKFriendLayer2::shared() {
  static TKFriendLayer2* s_instance = new TKFriendLayer2();
  return s_instance;
}
void TKFriendLayer2::refresh() { ++g_refreshes; }

}  // namespace TillKeep

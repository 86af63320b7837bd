// Test double of the add-friend dialog: one plain object to queue.
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"

namespace TillKeep {

TKAddFriendLayer* TKAddFriendLayer::shared() {
  static TKAddFriendLayer* s_instance = new TKAddFriendLayer();
  return s_instance;
}

}  // namespace TillKeep

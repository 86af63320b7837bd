#pragma once
// The friend picker of gifts and invitations.

namespace TillKeep {

class FriendSelectUI {
 public:
  /// Most social-network friends the picker lists (200 until the login
  /// sets another).
  static int getFbFriendsLimit();
  static void setFbFriendsLimit(int limit);
};

}  // namespace TillKeep

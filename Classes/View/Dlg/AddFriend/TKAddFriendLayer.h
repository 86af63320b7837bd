#pragma once
// The add-friend dialog (layout "addFriend.ccbi"), a popup.

#include "engine2d.h"

namespace TillKeep {

class TKAddFriendLayer : public engine2d::CCObject {
 public:
  /// The dialog, made on first use.
  static TKAddFriendLayer* shared();
};

}  // namespace TillKeep

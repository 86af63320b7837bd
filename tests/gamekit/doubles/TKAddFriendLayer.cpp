// Test double of the add-friend dialog: one plain object to queue.
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"

namespace TillKeep {

TKAddFriendLayer* TKAddFriendLayer::shared() {
  static TKAddFriendLayer* s_instance = [] {
    auto* layer = new TKAddFriendLayer();
    layer->init();
    return layer;
  }();
  return s_instance;
}

void TKAddFriendLayer::initialize() {}
void TKAddFriendLayer::purgePopup() {}
bool TKAddFriendLayer::onAssignCCBMemberVariable(engine2d::CCObject*, const char*,
                                                 engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep

// Stand-in until the real class lands.

#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// pendingFeature runs before the static is set up, so the first call logs before the layer exists;
// the lambda builds and inits the layer only once, and the result of init is ignored.
TKAddFriendLayer* TKAddFriendLayer::shared() {
  pendingFeature("add-friend dialog");
  static TKAddFriendLayer* s_instance = [] {
    auto* layer = new TKAddFriendLayer();
    layer->init();
    return layer;
  }();
  return s_instance;
}

void TKAddFriendLayer::initialize() {}
void TKAddFriendLayer::purgePopup() {}
// Returns false for every member name, so no CCB member variable is bound.
bool TKAddFriendLayer::onAssignCCBMemberVariable(engine2d::CCObject*, const char*,
                                                 engine2d::CCNode*) {
  return false;
}

}  // namespace TillKeep

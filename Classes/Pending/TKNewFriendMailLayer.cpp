// Stand-in until the real class lands.

#include "View/Dlg/Friend/TKNewFriendMailLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one layer on the first call and returns it afterwards.
TKNewFriendMailLayer* TKNewFriendMailLayer::shared() {
  static TKNewFriendMailLayer* s_instance = new TKNewFriendMailLayer();
  return s_instance;
}
// No popup exists, so callers get null here and a panel width of 0.
TKPopup* TKNewFriendMailLayer::getPopup() {
  pendingFeature("friend mailbox");
  return nullptr;
}
float TKNewFriendMailLayer::getPanelWidth() { return 0; }
// Hiding only passes the feature name.
void TKNewFriendMailLayer::hide() { pendingFeature("friend mailbox"); }

}  // namespace TillKeep

// Stand-in until the real class lands: there is no picker to show.

#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKAllFriendSelectLayer* TKAllFriendSelectLayer::shared() {
  pendingFeature("gear friend picker");
  return nullptr;
}

}  // namespace TillKeep

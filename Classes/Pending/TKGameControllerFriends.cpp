// Stand-in: the game controller's friend list.

#include "Controller/TKGameController.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKGameController::doLoadFriendData(bool) { pendingFeature("friend lists"); }

}  // namespace TillKeep

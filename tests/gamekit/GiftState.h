#pragma once
// The gift controller's and the gear state's lists set straight for tests
// of what reads them (the farm's gift box and mailbox buildings): the real
// singletons, emptied and filled here.

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGiftController.h"

namespace gamekit {
/// Empties the gift controller (lists, uid texts, acceptTime 0) and the gear
/// state.
void resetTKGiftController();
void resetTKAllfriendSeleManager();
/// `count` received gifts (records from game id 1, item 100004), nothing
/// else changed.
void setPendingGiftCount(int count);
/// true: a received gift waits and the wait ended long ago; false: no
/// received gift.
void setCanGetGift(bool can);
/// The received, building-gift and sendable lists take these elements
/// (null: empty).
void setGiftLists(engine2d::CCArray* received, engine2d::CCArray* continuous,
                  engine2d::CCArray* sendable);
}  // namespace gamekit

// Stand-in until the real class lands.

#include "Util/OrderUtil.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void OrderUtil::getOrderReward() { pendingFeature("truck orders"); }
// Every order counts as not ready, so any check that depends on readiness stays false.
bool OrderUtil::isOrderReady(TKUserOrder*) { return false; }
bool OrderUtil::isCoolOrder(TKUserOrder*) { return false; }
// The callback is dropped without being invoked, so code that waits on completion through it never
// continues.
void OrderUtil::doCompleteAction(engine2d::CCCallFuncO*, int) { pendingFeature("truck orders"); }
void OrderUtil::finishBack(engine2d::CCObject*) { pendingFeature("truck orders"); }

}  // namespace TillKeep

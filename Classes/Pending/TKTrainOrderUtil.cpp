// Stand-in until the real class lands: no train orders yet.

#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKTrainOrderUtil* TKTrainOrderUtil::shared() {
  static TKTrainOrderUtil* s_instance = new TKTrainOrderUtil();
  return s_instance;
}
bool TKTrainOrderUtil::hasOrderData() {
  pendingFeature("train orders");
  return false;
}
bool TKTrainOrderUtil::isTrainLeaving() {
  pendingFeature("train orders");
  return false;
}

}  // namespace TillKeep

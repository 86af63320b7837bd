#include "gamekit/doubles/TrainOrders.h"

namespace gamekit {

void resetTrainOrders() {
  TillKeep::TKTrainOrderUtil::shared()->reset();
  // The dialog is purged only if it exists, so no dialog is made just to be released.
  if (TillKeep::TKTrainOrderLayer::exists()) TillKeep::TKTrainOrderLayer::shared()->purgePopup();
}

}  // namespace gamekit

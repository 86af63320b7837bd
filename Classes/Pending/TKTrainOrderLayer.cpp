// Stand-in until the real dialog lands.

#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// The instance is made on the first call and kept for the process.
TKTrainOrderLayer* TKTrainOrderLayer::shared() {
  static TKTrainOrderLayer* s_instance = new TKTrainOrderLayer();
  return s_instance;
}
// The entity and train are ignored, and getPopup returns null, so callers must check the popup
// before using it.
void TKTrainOrderLayer::initData(TKIsoEntity*, TKIsoTrain*) { pendingFeature("train-order dialog"); }
TKPopup* TKTrainOrderLayer::getPopup() { return nullptr; }

}  // namespace TillKeep

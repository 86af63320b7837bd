#include "gamekit/doubles/TrainOrders.h"

namespace gamekit {

TrainOrders& trainOrders() {
  static TrainOrders orders;
  return orders;
}
void resetTrainOrders() {
  trainOrders() = TrainOrders();
  TillKeep::TKTrainOrderUtil::shared()->reset();
}

}  // namespace gamekit

namespace TillKeep {

TKTrainOrderLayer* TKTrainOrderLayer::shared() {
  static TKTrainOrderLayer* s_instance = new TKTrainOrderLayer();
  return s_instance;
}
void TKTrainOrderLayer::initData(TKIsoEntity* station, TKIsoTrain* train) {
  ++gamekit::trainOrders().dialogOpenings;
  gamekit::trainOrders().station = station;
  gamekit::trainOrders().train = train;
}
TKPopup* TKTrainOrderLayer::getPopup() { return nullptr; }

}  // namespace TillKeep

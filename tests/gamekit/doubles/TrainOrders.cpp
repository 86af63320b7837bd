#include "gamekit/doubles/TrainOrders.h"

namespace gamekit {

TrainOrders& trainOrders() {
  static TrainOrders orders;
  return orders;
}
void resetTrainOrders() { trainOrders() = TrainOrders(); }

}  // namespace gamekit

namespace TillKeep {

TKTrainOrderUtil* TKTrainOrderUtil::shared() {
  static TKTrainOrderUtil* s_instance = new TKTrainOrderUtil();
  return s_instance;
}
bool TKTrainOrderUtil::hasOrderData() { return gamekit::trainOrders().hasOrderData; }
bool TKTrainOrderUtil::isTrainLeaving() { return gamekit::trainOrders().trainLeaving; }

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

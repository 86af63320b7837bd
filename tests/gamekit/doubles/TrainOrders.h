#pragma once
// Test double of the train-order dialog: its openings. resetTrainOrders
// also forgets the real cargo rules' pending loads.

#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"

namespace gamekit {

struct TrainOrders {
  /// initData calls of the train-order dialog.
  int dialogOpenings = 0;
  TillKeep::TKIsoEntity* station = nullptr;
  TillKeep::TKIsoTrain* train = nullptr;
};
TrainOrders& trainOrders();
void resetTrainOrders();

}  // namespace gamekit

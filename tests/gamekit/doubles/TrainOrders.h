#pragma once
// Test doubles of the train-order rules and dialog: the answers tests set,
// and the dialog's openings.

#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"

namespace gamekit {

struct TrainOrders {
  bool hasOrderData = true;
  bool trainLeaving = false;
  /// initData calls of the train-order dialog.
  int dialogOpenings = 0;
  TillKeep::TKIsoEntity* station = nullptr;
  TillKeep::TKIsoTrain* train = nullptr;
};
TrainOrders& trainOrders();
void resetTrainOrders();

}  // namespace gamekit

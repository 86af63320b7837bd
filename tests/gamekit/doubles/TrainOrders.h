#pragma once
// The train's order rules and dialog between tests: pending loads and
// flags forgotten, the shared dialog released.

#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"

namespace gamekit {

void resetTrainOrders();

}  // namespace gamekit

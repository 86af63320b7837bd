#pragma once
// Test double of the recharge activity record: counts creations and fills.

#include "View/Dlg/rechargeActive/TKRecAcGame.h"

namespace gamekit {
int recAcCreated();
int recAcFilled();
}  // namespace gamekit

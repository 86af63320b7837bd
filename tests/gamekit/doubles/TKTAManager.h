#pragma once
// Test double of the guides' manager: counts arrow removals.

#include "Tutorial/TKTAManager.h"

namespace gamekit {
int arrowRemovals();
void resetTAManager();
}  // namespace gamekit

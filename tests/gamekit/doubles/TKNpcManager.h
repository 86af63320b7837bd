#pragma once
// Test double of the farm-visitor manager: holds a real truck reward record.

#include "Controller/TKNpcManager.h"

namespace gamekit {
/// Gives the manager a fresh truck reward record.
void resetNpcManager();
}  // namespace gamekit

#pragma once
// Test double of the football event: runs while the test says so.

#include "Controller/TKWorldCupController.h"

namespace gamekit {
void setWorldCupRunning(bool running);
}  // namespace gamekit
